#pragma once

#include "database/live_query.h"
#include "database/tables/filters_table.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace korvane {

class KorvaneDatabase;

// The user's saved filters: a trimmed name and query each, kept in the user's order.
// Deleting marks the row; the lists show live rows only.
class FilterDao
{
public:
    explicit FilterDao(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    KorvaneDatabase& attachedDatabase() const { return m_db; }

    // Appends after the last live filter. Throws UserFacingError for a blank name
    // or query. Returns the new id.
    QString createFilter(const QString& name, const QString& query);
    // Throws UserFacingError for a blank name.
    void renameFilter(const QString& id, const QString& name);
    void deleteFilter(const QString& id);
    // `ids` is the complete new order; all rows change together or none does.
    void reorderFilters(const QStringList& ids);

    // Live filters by sort order; of two at the same place, the later updated first.
    std::shared_ptr<LiveQuery<QList<FilterEntry>>> watchAll();
    QList<FilterEntry> getAll();

private:
    qint64 nextSortOrder();

    KorvaneDatabase& m_db;
};

} // namespace korvane
