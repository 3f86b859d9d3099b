/*
 * Reads and writes single texts in the `settings` table, keyed by name, through statements
 * prepared anew on each call. Keys and values are bound, never spliced into the SQL.
 */
#include "database/local_setting_rows.h"

#include "database/sqlite/statement.h"

#include <QDateTime>

namespace korvane {

std::optional<QString> LocalSettingRows::value(const QString& key)
{
    Statement query(m_connection, QStringLiteral("SELECT value FROM settings WHERE key = ?1"));
    query.bindAll({key});
    if (!query.step() || query.isNull(0))
        return std::nullopt;
    return query.text(0);
}

void LocalSettingRows::write(const QString& key, const QString& value)
{
    // One statement covers both cases: a new key inserts, an existing key takes the conflict
    // branch and gets the new value and time.
    Statement upsert(m_connection, QStringLiteral("INSERT INTO settings (key, value, updated_at) VALUES (?1, ?2, ?3) "
                                                  "ON CONFLICT (key) DO UPDATE SET value = excluded.value, "
                                                  "updated_at = excluded.updated_at"));
    upsert.bindAll({key, value, QDateTime::currentMSecsSinceEpoch()});
    upsert.execute();
}

void LocalSettingRows::remove(const QString& key)
{
    Statement remove(m_connection, QStringLiteral("DELETE FROM settings WHERE key = ?1"));
    remove.bindAll({key});
    remove.execute();
}

QList<LocalSettingRows::Row> LocalSettingRows::withPrefix(const QString& prefix)
{
    // SQLite's substr counts from 1: for the prefix "ui." the rest starts at 4, so "ui.theme"
    // gives "theme". Comparing with = keeps % and _ literal, unlike LIKE.
    Statement query(m_connection,
                    QStringLiteral("SELECT substr(key, ?1), value FROM settings WHERE substr(key, 1, ?2) = ?3"));
    query.bindAll({qint64(prefix.size() + 1), qint64(prefix.size()), prefix});
    QList<Row> rows;
    while (query.step())
        rows.append({query.text(0), query.isNull(1) ? std::nullopt : std::optional<QString>(query.text(1))});
    return rows;
}

} // namespace korvane
