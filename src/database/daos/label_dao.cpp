/*
 * Finds, creates, watches and deletes labels, with names trimmed before they are compared or
 * stored. The name lookups share one condition and take the oldest match, so upsertByName() and
 * findByName() settle on the same label when several have one name.
 */
#include "database/daos/label_dao.h"

#include "database/daos/dao_support.h"
#include "database/daos/oldest_by_name.h"
#include "database/korvane_database.h"
#include "database/uuid.h"
#include "shared/backend/current_user.h"
#include "shared/util/best_effort.h"
#include "shared/util/user_facing_error.h"

namespace korvane {

namespace {

const QString kBlankLabelName = QStringLiteral("Введите название метки");

} // namespace

QString LabelDao::upsertByName(const QString& name)
{
    const QString trimmed = name.trimmed();
    // Checked before the transaction starts, so a name of spaces alone fails without touching the
    // database.
    if (trimmed.isEmpty())
        throw UserFacingError(kBlankLabelName);

    // Find and create in one transaction, so two callers cannot both miss the name
    // and create it twice (the synced table does not enforce unique names).
    return m_db.transaction([&] {
        if (const auto existing = findIdByName(trimmed))
            return *existing;
        const QString id = newUuid();
        LabelsCompanion label = LabelsCompanion::insert(id, trimmed);
        label.userId = actingUserId();
        m_db.insert(m_db.labels(), label, InsertMode::InsertOrIgnore);
        // The insert may have been ignored, so the name is looked up again and the stored row's id
        // wins over the new one.
        if (const auto stored = findIdByName(trimmed))
            return *stored;
        return id;
    });
}

std::optional<LabelEntry> LabelDao::findByName(const QString& name)
{
    return oldestRowWhere(m_db, m_db.labels(), QStringLiteral("name = ?1"), {name.trimmed()});
}

std::optional<QString> LabelDao::findIdByName(const QString& name)
{
    return oldestIdWhere(m_db, m_db.labels(), QStringLiteral("name = ?1"), {name.trimmed()});
}

std::optional<LabelEntry> LabelDao::findById(const QString& id)
{
    return m_db.selectOne(m_db.labels(), QStringLiteral("WHERE id = ?1"), {id});
}

std::shared_ptr<LiveQuery<QList<LabelEntry>>> LabelDao::watchLabels()
{
    return m_db.watchNow<QList<LabelEntry>>({QStringLiteral("labels")}, [this] {
        // The id gives labels of the same name a steady order between reads.
        return m_db.select(m_db.labels(), QStringLiteral("ORDER BY name, id"));
    });
}

void LabelDao::deleteLabel(const QString& id)
{
    m_db.transaction([&] {
        // Links go before the label they point to, so none refers to a missing label in between.
        m_db.deleteWhere(m_db.taskLabels(), QStringLiteral("label_id = ?1"), {id});
        m_db.deleteWhere(m_db.labels(), QStringLiteral("id = ?1"), {id});
    });
}

} // namespace korvane
