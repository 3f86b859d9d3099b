#include "database/sqlite/korvane_extension.h"

#include <QDebug>
#include <QString>

#include <QByteArray>
#include <QList>

#include <atomic>
#include <mutex>
#include <sqlite3.h>

namespace korvane {

namespace {

std::atomic<int> busyTimeoutMs{kDefaultBusyTimeoutMs};

// Enough for a download's 1,000 rows (about 3.6 MB of pages at 100,000 tasks). A
// larger bound let the start's big writes keep some 11 MiB more resident after they
// ended (the heap they grew is not handed back), for no faster download.
constexpr int kStatementJournalInMemory = 4 * 1024 * 1024;

// The busy timeout comes first: switching to WAL needs a lock, and without the
// timeout a file another process is writing would fail that switch at once.
QList<QByteArray> connectionPragmas()
{
    return {
        "PRAGMA busy_timeout = " + QByteArray::number(busyTimeoutMs.load()),
        "PRAGMA journal_mode = WAL",
        "PRAGMA synchronous = NORMAL",
        "PRAGMA journal_size_limit = 6291456",
    };
}

template<QString (QString::*Fold)() const &>
void foldCase(sqlite3_context* context, int, sqlite3_value** arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const QByteArray folded = (QString::fromUtf8(text, sqlite3_value_bytes(arguments[0])).*Fold)().toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

int korvaneExtensionEntry(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    // A read-only connection writes nothing, so only the busy timeout concerns it; the
    // journal pragmas would also read the whole schema, which a connection that only
    // asks the file's version never needs.
    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    const QList<QByteArray> pragmas = connectionPragmas();
    for (const QByteArray& pragma : readOnly ? pragmas.mid(0, 1) : pragmas) {
        // A read-only or in-memory file cannot switch to WAL; that is no reason to
        // refuse the connection.
        char* error = nullptr;
        if (sqlite3_exec(db, pragma.constData(), nullptr, nullptr, &error) != SQLITE_OK)
            qWarning() << "connection pragma failed:" << pragma << (error ? error : "");
        sqlite3_free(error);
    }
    // SQLite's built-in lower()/upper() fold ASCII only; Cyrillic names must match too.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "lower", 1, flags, nullptr, &foldCase<&QString::toLower>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "upper", 1, flags, nullptr, &foldCase<&QString::toUpper>, nullptr, nullptr, nullptr);
    return SQLITE_OK;
}

} // namespace

void setBusyTimeoutForNewConnections(int milliseconds)
{
    busyTimeoutMs = milliseconds;
}

void registerKorvaneExtension()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Nothing reads SQLite's memory statistics, and keeping them takes a lock
        // that every allocation of every connection (the UI's and the workers') shares.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        // A statement that may stop midway keeps each page's old content until it ends:
        // a download's write of 1,000 rows scattered over the table keeps about 900 pages.
        // Held in memory up to this size (freed when the statement ends) instead of
        // spilled to a temporary file past 64 KiB.
        sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kStatementJournalInMemory);
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&korvaneExtensionEntry));
    });
}

} // namespace korvane
