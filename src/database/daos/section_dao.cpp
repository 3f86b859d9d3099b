/*
 * Writes section rows and finds the live ones of a project. A deleted section keeps its row with
 * deleted_at set, and the reads by project or name filter it out, while rename, delete and reorder
 * address a row by id alone. Each write stamps updated_at, and the writes that touch several rows
 * run in one transaction. The live query and the single read share liveSectionsOf, so both give
 * the same rows in the same order.
 */
#include "database/daos/section_dao.h"

#include "database/daos/dao_support.h"
#include "database/daos/oldest_by_name.h"
#include "database/korvane_database.h"
#include "database/uuid.h"
#include "shared/backend/current_user.h"
#include "shared/util/best_effort.h"

namespace korvane {

namespace {

// Both sides through the connection's lower(), which folds Cyrillic as well.
const QString kLiveSectionNamed = QStringLiteral("project_id = ?1 AND deleted_at IS NULL AND lower(name) = lower(?2)");

} // namespace

// A name already used in the project is accepted; the lookups by name then pick the oldest such
// section.
QString SectionDao::createSection(const QString& name, const QString& projectId)
{
    const QString id = newUuid();
    const QDateTime now = QDateTime::currentDateTime();
    SectionsCompanion row = SectionsCompanion::insert(id, projectId, name.trimmed());
    row.userId = actingUserId();
    row.createdAt = now;
    row.updatedAt = now;
    m_db.insert(m_db.sections(), row);
    return id;
}

qint64 SectionDao::renameSection(const QString& id, const QString& name)
{
    SectionsCompanion changes;
    changes.name = name.trimmed();
    changes.updatedAt = QDateTime::currentDateTime();
    return m_db.update(m_db.sections(), changes, QStringLiteral("id = ?"), {id});
}

void SectionDao::deleteSection(const QString& id)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Both updates succeed or fail together, so no task is left pointing at a section that is
    // already marked deleted.
    m_db.transaction([&] {
        SectionsCompanion deleted;
        deleted.deletedAt = now;
        deleted.updatedAt = now;
        m_db.update(m_db.sections(), deleted, QStringLiteral("id = ?"), {id});

        TasksCompanion detached;
        // An explicit null is written to the column, whereas a field left unset is not part of the
        // update.
        detached.sectionId = Value<QString>::null();
        detached.updatedAt = now;
        m_db.update(m_db.tasks(), detached, QStringLiteral("section_id = ?"), {id});
    });
}

void SectionDao::reorderSections(const QStringList& ids)
{
    if (ids.isEmpty())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    m_db.transaction([&] {
        for (qsizetype position = 0; position < ids.size(); ++position) {
            SectionsCompanion changes;
            // For ids [c, a, b], c gets 0, a gets 1 and b gets 2. An id listed twice ends with its
            // later position. Sections left out of the list keep their old order, so they can tie
            // with listed ones; name and then id settle the tie.
            changes.sortOrder = qint64(position);
            changes.updatedAt = now;
            m_db.update(m_db.sections(), changes, QStringLiteral("id = ?"), {ids.at(position)});
        }
    });
}

std::shared_ptr<LiveQuery<QList<SectionEntry>>> SectionDao::watchByProject(const QString& projectId)
{
    return m_db.watch<QList<SectionEntry>>({QStringLiteral("sections")},
                                           [this, projectId] { return liveSectionsOf(projectId); });
}

QList<SectionEntry> SectionDao::liveSectionsOf(const QString& projectId)
{
    // id last: sections of one order and name keep their places across refreshes.
    return m_db.select(m_db.sections(),
                       QStringLiteral("WHERE project_id = ? AND deleted_at IS NULL ORDER BY sort_order, name, id"),
                       {projectId});
}

std::optional<SectionEntry> SectionDao::findByName(const QString& name, const QString& projectId)
{
    const QString wanted = name.trimmed();
    // Without this, a blank search would match a section stored with an empty name, which
    // createSection allows.
    if (wanted.isEmpty())
        return std::nullopt;
    return oldestRowWhere(m_db, m_db.sections(), kLiveSectionNamed, {projectId, wanted});
}

// Uses the same condition as findByName, so for the same arguments both settle on the same
// section.
std::optional<QString> SectionDao::findIdByName(const QString& name, const QString& projectId)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    return oldestIdWhere(m_db, m_db.sections(), kLiveSectionNamed, {projectId, wanted});
}

} // namespace korvane
