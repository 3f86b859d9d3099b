#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <optional>

namespace korvane {

class Connection;
class SyncDatabase;

// Reports tables changed by commits of other connections on the same file: worker
// connections of this process and other processes (the quick-add overlay).
//
// Every real table of the file gets AFTER triggers that bump its counter in
// sync_table_versions (storage tables count under their view's name), inside the
// writer's own transaction. This connection polls PRAGMA data_version, which moves
// only when another connection commits; then it reads the ~25 counters and reports
// the tables whose counter moved. An idle poll costs one pragma; a write costs one
// counter update per row. Triggers are (re)installed whenever the schema changes,
// so tables a migration creates later are covered too.
//
// The counters are first read when the watcher is made (as the connection opens),
// so a write that lands before the first poll is still seen; a schema change does
// not reset them either, and a table first watched after one counts as changed.
//
// The writes of a few tables also enter their rowids in the file's row log
// (FileRowLog), for readers that would rather read those rows than all of them.
//
// Counter steps whose writer is known (this connection's own commits, and the
// worker commits the sync layer has absorbed with their rowids) are expected and
// not reported: only what is left over came from elsewhere.
class TableChangeWatcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPollIntervalMs = 250;

    explicit TableChangeWatcher(SyncDatabase& database, QObject* parent = nullptr);

    // One poll now; tests call it instead of waiting for the timer.
    void poll();
    // Makes every write of `table` (a view name) enter its rowid in the file's row
    // log from now on (at once if the file can be written now, else at a later poll).
    void logRowsOf(const QString& table);

Q_SIGNALS:
    void tablesChanged(const QStringList& tables);

private:
    // The tables now watched (under their reported names), or none when another
    // connection holds the write lock.
    struct Counter
    {
        qint64 rowId = 0;
        qint64 version = 0;
    };

    std::optional<QSet<QString>> installTriggers();
    QHash<QString, Counter> readVersions();

    SyncDatabase& m_database;
    Connection& m_connection;
    QTimer m_timer;
    qint64 m_schemaVersion = -1;
    qint64 m_dataVersion = -1;
    QHash<QString, Counter> m_versions;
    QSet<QString> m_watched;
    QSet<QString> m_logged;
    // Tables asked for in logRowsOf() whose triggers are not installed yet.
    bool m_logPending = false;
};

} // namespace korvane
