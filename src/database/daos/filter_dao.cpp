/*
 * Keeps saved filters in an order the user controls through sort_order. Names pass through
 * requireName on creation and on renaming, so both store a trimmed, non-blank name. Deleting
 * stamps deleted_at, which takes a filter out of getAll and out of the search for the next free
 * position. watchAll reruns getAll whenever it has to refresh.
 */
#include "database/daos/filter_dao.h"

#include "database/daos/dao_support.h"
#include "database/converters/date_time_millis_converter.h"
#include "database/korvane_database.h"
#include "database/uuid.h"
#include "shared/backend/current_user.h"
#include "shared/util/best_effort.h"
#include "shared/util/user_facing_error.h"

namespace korvane {

namespace {

const QString kFilters = QStringLiteral("filters");
const QString kBlankName = QStringLiteral("Введите название фильтра");
const QString kBlankQuery = QStringLiteral("Запрос фильтра пуст");

// Returns the trimmed name and throws when nothing is left, so callers can store the result
// directly.
QString requireName(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw UserFacingError(kBlankName);
    return trimmed;
}

} // namespace

QString FilterDao::createFilter(const QString& name, const QString& query)
{
    // Both texts are checked before an id is made or a transaction opened, so refused input leaves
    // no trace. The name is checked first, so its message wins when both are blank.
    const QString trimmedName = requireName(name);
    const QString trimmedQuery = query.trimmed();
    if (trimmedQuery.isEmpty())
        throw UserFacingError(kBlankQuery);

    const QString id = newUuid();
    const std::optional<QString> userId = actingUserId();
    // The next place and the insert together, so overlapping creations on this
    // connection cannot take the same place.
    m_db.transaction([&] {
        const QDateTime now = stampNow();
        FiltersCompanion row = FiltersCompanion::insert(trimmedName, trimmedQuery);
        row.id = id;
        row.userId = userId;
        // Must stay inside this transaction, since the position is only free until another insert
        // takes it.
        row.sortOrder = nextSortOrder();
        row.createdAt = now;
        row.updatedAt = now;
        m_db.insert(m_db.filters(), row);
    });
    return id;
}

qint64 FilterDao::nextSortOrder()
{
    // Takes the highest live position plus one: 0, 1 and 3 give 4, and an empty list gives 0.
    const auto last = m_db.selectOne(m_db.filters(),
                                     QStringLiteral("WHERE deleted_at IS NULL ORDER BY sort_order DESC LIMIT 1"));
    return last ? last->sortOrder + 1 : 0;
}

void FilterDao::renameFilter(const QString& id, const QString& name)
{
    FiltersCompanion changes;
    // May throw, which happens before the update is sent.
    changes.name = requireName(name);
    changes.updatedAt = stampNow();
    m_db.update(m_db.filters(), changes, QStringLiteral("id = ?1"), {id});
}

void FilterDao::deleteFilter(const QString& id)
{
    const QDateTime now = stampNow();
    FiltersCompanion changes;
    changes.deletedAt = now;
    changes.updatedAt = now;
    m_db.update(m_db.filters(), changes, QStringLiteral("id = ?1"), {id});
}

// Each id's index becomes its position: c, a, b are stored as 0, 1, 2. An id listed twice ends up
// with its later index, and a filter left out keeps its old position.
void FilterDao::reorderFilters(const QStringList& ids)
{
    const QDateTime now = stampNow();
    m_db.transaction([&] {
        for (qsizetype position = 0; position < ids.size(); ++position) {
            FiltersCompanion changes;
            changes.sortOrder = qint64(position);
            changes.updatedAt = now;
            m_db.update(m_db.filters(), changes, QStringLiteral("id = ?1"), {ids.at(position)});
        }
    });
}

std::shared_ptr<LiveQuery<QList<FilterEntry>>> FilterDao::watchAll()
{
    return m_db.watch<QList<FilterEntry>>({kFilters}, [this] { return getAll(); });
}

QList<FilterEntry> FilterDao::getAll()
{
    return m_db.select(m_db.filters(),
                       QStringLiteral("WHERE deleted_at IS NULL ORDER BY sort_order, updated_at DESC, id"));
}

} // namespace korvane
