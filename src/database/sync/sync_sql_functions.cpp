/*
 * Gives a connection the SQL functions that sync statements call. Each callback here reads its
 * arguments from SQLite values and leaves its answer, or an error that fails the statement, on the
 * context. SQLite keeps functions per connection, so installSyncFunctions must run on a connection
 * before any statement there uses them.
 */
#include "database/sync/sync_sql_functions.h"

#include "database/sqlite/connection.h"
#include "database/sqlite/database_error.h"
#include "database/sync/sync_patch_json.h"
#include "database/sync/upload_queue_table.h"
#include "shared/util/ordered_json_object.h"

#include <QByteArray>
#include <QDebug>
#include <QLocale>

#include <sqlite3.h>

#include <cmath>

namespace korvane {

namespace {

// sync_real_json(x): the JSON text of a REAL column's value with as many digits as
// the double needs to read back exactly. A non-finite number has no JSON form, so
// the write that would queue it fails instead.
void realJsonFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    sqlite3_value* value = arguments[0];
    // The branch follows the value's own type, not the column's declared one, since SQLite lets a
    // value meant for a REAL column be an integer or text. NULL stays SQL NULL, which json()
    // passes through and json_object writes as null.
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER: {
        // Kept in 64-bit integers: 9007199254740993 would turn into 9007199254740992 on its way
        // through a double.
        const QByteArray text = QByteArray::number(sqlite3_value_int64(value));
        sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    case SQLITE_FLOAT: {
        const double number = sqlite3_value_double(value);
        if (!std::isfinite(number)) {
            sqlite3_result_error(context, "a non-finite number cannot be queued for upload", -1);
            return;
        }
        // The shortest text that reads back as the same double: 0.1 stays 0.1, while the sum 0.1 +
        // 0.2 gives 0.30000000000000004.
        const QByteArray text = QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because text is destroyed
        // on return.
        sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        // The text must be fetched before its byte count, as this call may convert the value and
        // so change its length.
        const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const QByteArray text = encodeJsonString(QString::fromUtf8(raw, sqlite3_value_bytes(value))).toUtf8();
        sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

// sync_skip_unreadable(table, row_id): logs a downloaded row whose data cannot be
// read and answers false, so the row is left out.
void skipUnreadableFunction(sqlite3_context* context, int, sqlite3_value** values)
{
    const auto text = [](sqlite3_value* value) {
        // SQLite answers a null pointer for SQL NULL, which is logged as empty text.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return QString::fromUtf8(bytes ? bytes : "");
    };
    qWarning() << "sync: row" << text(values[0]) << text(values[1]) << "has unreadable data; skipped";
    sqlite3_result_int(context, 0);
}

} // namespace

void installSyncFunctions(Connection& connection)
{
    UploadQueueTable::registerIdFunctions(connection);
    const int realRc = sqlite3_create_function_v2(connection.handle(), "sync_real_json", 1,
                                                  SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &realJsonFunction,
                                                  nullptr, nullptr, nullptr);
    if (realRc != SQLITE_OK)
        throw DatabaseError::fromConnection(connection.handle(), realRc, QStringLiteral("register sync_real_json"));
    // Not marked deterministic, unlike sync_real_json: SQLite may run a deterministic call with
    // constant arguments just once, and this one has a log line to write each time.
    const int skipRc = sqlite3_create_function_v2(connection.handle(), "sync_skip_unreadable", 2, SQLITE_UTF8, nullptr,
                                                  &skipUnreadableFunction, nullptr, nullptr, nullptr);
    if (skipRc != SQLITE_OK)
        throw DatabaseError::fromConnection(connection.handle(), skipRc, QStringLiteral("register sync_skip_unreadable"));
    registerSyncPatchJson(connection);
}

} // namespace korvane
