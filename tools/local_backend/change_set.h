#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace korvane {

struct RowKey
{
    QString table;
    QString id;
    bool operator==(const RowKey&) const = default;
};

inline size_t qHash(const RowKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.table, key.id);
}

// What one committed write touched, for the sync op log.
struct ChangeSet
{
    QList<RowKey> rows;
    // Users whose whole view must be compared again (memberships changed, account gone).
    QSet<QString> usersToRescan;

    void rowChanged(const QString& table, const QString& id) { rows.append({table, id}); }
};

} // namespace korvane
