#pragma once

#include "local_backend/backend_reply.h"
#include "local_backend/change_set.h"
#include "local_backend/rest_filter.h"
#include "local_backend/row_access.h"
#include "local_backend/stored_row.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace korvane {

struct BackendRequest;
struct Caller;
struct SyncTable;
class CallerResolver;
class ChangeCommitter;
class Connection;
class SqlParams;
class Statement;
class WrittenRowCheck;

// The table interface under /rest/v1/<table>: reads with select, filters and limit;
// upserts, updates and deletes; every row passes the caller's row rules.
class RestService
{
public:
    RestService(Connection& connection, const CallerResolver& callers, ChangeCommitter& committer);

    BackendReply handle(const BackendRequest& request, const QString& tableName);

private:
    BackendReply select(const BackendRequest& request, const SyncTable& table, const Caller& caller);
    BackendReply upsert(const BackendRequest& request, const SyncTable& table, const Caller& caller);
    BackendReply update(const BackendRequest& request, const SyncTable& table, const Caller& caller);
    BackendReply remove(const BackendRequest& request, const SyncTable& table, const Caller& caller);

    // "<access> AND <filters>" for the table.
    QString whereClause(const BackendRequest& request, const SyncTable& table, const Caller& caller, SqlParams& params,
                        AccessMode mode) const;
    // Refuses a write that would skip rows the caller can read but not change.
    void requireWritable(const BackendRequest& request, const SyncTable& table, const Caller& caller,
                         const QStringList& writable);
    QStringList matchingIds(const BackendRequest& request, const SyncTable& table, const Caller& caller, AccessMode mode);
    bool isWritable(const SyncTable& table, const QString& id, const Caller& caller);
    // Runs a write of `bound` (the id, then the values of `columns`); when the
    // database refuses it, a write the caller may not make at all is refused as such.
    static void executeJudged(Statement& write, const WrittenRowCheck& check, const SyncTable& table,
                              const std::optional<StoredRow>& before, const QStringList& columns,
                              const QList<SqlValue>& bound);
    // Refuses a written row that breaks the table's rules and settles what the backend
    // owns in it (a profile's e-mail).
    void acceptWrittenRow(const WrittenRowCheck& check, const SyncTable& table, const std::optional<StoredRow>& before,
                          const StoredRow& after, const QString& id);
    // The rows as JSON text, keys in the table's column order.
    QByteArray readRows(const SyncTable& table, const QStringList& ids);

    Connection& m_connection;
    const CallerResolver& m_callers;
    ChangeCommitter& m_committer;
};

} // namespace korvane
