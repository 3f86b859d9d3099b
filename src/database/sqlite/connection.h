#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace korvane {

enum class RowOperation { Insert, Update, Delete };

// One SQLite connection. Opening runs the Korvane extension (PRAGMAs, Unicode
// lower()/upper()); the connection belongs to the thread that uses it.
class Connection
{
public:
    enum class OpenMode { ReadWriteCreate, ReadWrite, ReadOnly };

    explicit Connection(const QString& path, OpenMode mode = OpenMode::ReadWriteCreate);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return m_handle.get(); }
    QString path() const { return m_path; }

    // Runs one or more statements without results.
    void execute(const QString& sql);

    // Refuses every statement that writes with this SQLite result code (SQLITE_FULL,
    // SQLITE_READONLY, SQLITE_BUSY…), as the file would; none lets writes through
    // again. Tests act out a full disk or a locked file with it.
    void setWriteFault(std::optional<int> resultCode) { m_writeFault = resultCode; }
    // Throws the refusal when a write fault is set and `statement` writes.
    void checkWriteFault(sqlite3_stmt* statement, const QString& sql) const
    {
        if (m_writeFault)
            refuseWrite(statement, sql);
    }

    bool inTransaction() const;
    qint64 lastInsertRowId() const;
    // Hands back the cached pages no statement is using; they are read again from
    // the file (usually still in the system's cache) when next needed.
    void releaseCachedPages();
    // Bytes of pages this connection holds in its cache.
    qint64 cachedPageBytes() const;

    // Counts up on every commit and rollback: code that caches something per
    // transaction compares it to know when the transaction has ended.
    quint64 transactionSerial() const { return m_transactionSerial; }

    // Rows written by triggers into these tables count as rows changed by the
    // statement that fired them (SQLite itself reports 0 for INSTEAD OF triggers).
    void setTriggerTargets(const QSet<QByteArray>& tables);
    // Counts rows: several writes of one row in a row (a trigger that writes a row's
    // columns in parts) count once. A statement starts its count afresh.
    quint64 triggerTargetWrites() const { return m_triggerTargetWrites; }
    void startTriggerTargetCount() { m_lastTargetRowId.reset(); }

    using UpdateHook = std::function<void(RowOperation, const QString& table)>;
    void setUpdateHook(UpdateHook hook) { m_updateHook = std::move(hook); }
    // Every row write with its table (UTF-8, no copy) and rowid, before the update hook,
    // once per row: rows deleted by INSERT OR REPLACE included.
    using RowHook = std::function<void(const char* table, qint64 rowId)>;
    void setRowHook(RowHook hook) { m_rowHook = std::move(hook); }
    void setCommitHook(std::function<void()> hook) { m_commitHook = std::move(hook); }
    void setRollbackHook(std::function<void()> hook) { m_rollbackHook = std::move(hook); }

    // Prepared statements are kept per SQL text and reused: preparing a write on a
    // synced view compiles its triggers, which costs far more than running it.
    sqlite3_stmt* acquireStatement(const QString& sql);
    void releaseStatement(const QString& sql, sqlite3_stmt* statement);

    // Used by Transaction to join nested scopes into the outermost one.
    int& transactionDepth() { return m_transactionDepth; }
    bool& rollbackOnly() { return m_rollbackOnly; }

private:
    struct Closer
    {
        void operator()(sqlite3* handle) const;
    };

    // A table named in the update hook, remembered by the name pointer SQLite
    // passes (and checked against the text: a pointer can be reused once the schema
    // changes), so a row write costs no hashing of the name.
    struct KnownTable
    {
        const char* pointer = nullptr;
        QByteArray name;
        bool triggerTarget = false;
    };
    void refuseWrite(sqlite3_stmt* statement, const QString& sql) const;
    void checkEachWriteFault(const QString& sql) const;
    const KnownTable& knownTable(const char* table);
    void countTriggerTargetWrite(const QByteArray& table, qint64 rowId);

    static void onUpdate(void* self, int operation, const char* database, const char* table, long long rowId);
    static void onPreUpdate(void* self, sqlite3* handle, int operation, const char* database, const char* table,
                            long long oldRowId, long long newRowId);
    static int onCommit(void* self);
    static void onRollback(void* self);

    std::unique_ptr<sqlite3, Closer> m_handle;
    QHash<QString, sqlite3_stmt*> m_statementCache;
    QString m_path;
    QSet<QByteArray> m_triggerTargets;
    quint64 m_triggerTargetWrites = 0;
    std::optional<std::pair<QByteArray, qint64>> m_lastTargetRowId;
    std::array<KnownTable, 4> m_knownTables;
    size_t m_nextKnownTable = 0;
    quint64 m_transactionSerial = 0;
    UpdateHook m_updateHook;
    RowHook m_rowHook;
    // The deletion the pre-update hook told last (SQLite's table name pointer and the
    // rowid), so that the update hook that follows an ordinary DELETE is not told again.
    std::optional<std::pair<const char*, qint64>> m_deletionTold;
    std::function<void()> m_commitHook;
    std::function<void()> m_rollbackHook;
    int m_transactionDepth = 0;
    bool m_rollbackOnly = false;
    std::optional<int> m_writeFault;
};

} // namespace korvane
