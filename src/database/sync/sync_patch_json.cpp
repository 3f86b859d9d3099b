/*
 * Provides the SQL function sync_patch_json, which takes name, new value and old value triples and
 * builds a JSON object of the new values that differ from the old. patchJsonFunction() walks the
 * triples, lets differs() decide, and appends name and value to one buffer. When nothing differs
 * the result is SQL NULL rather than an empty object, so the calling SQL can tell that there is no
 * change. SQLite keeps such functions per connection, so registerSyncPatchJson() has to run on
 * each connection whose statements call it.
 */
#include "database/sync/sync_patch_json.h"

#include "database/sqlite/connection.h"
#include "database/sqlite/database_error.h"

#include <QByteArray>
#include <QLocale>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstring>

namespace korvane {

namespace {

bool isNumber(sqlite3_value* value)
{
    const int type = sqlite3_value_type(value);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// SQL's "a IS NOT b" for two column values: a number and a text that reads as the
// same number are equal, as the column's numeric affinity makes them.
bool differs(sqlite3_value* a, sqlite3_value* b)
{
    int typeA = sqlite3_value_type(a);
    int typeB = sqlite3_value_type(b);
    // Two NULLs are equal, and a NULL differs from anything else, including an empty text.
    if (typeA == SQLITE_NULL || typeB == SQLITE_NULL)
        return typeA != typeB;
    // Text is read as a number only when the other side is stored as one: 5 equals '5', but the
    // texts '5' and '5.0' remain different.
    if (isNumber(a) != isNumber(b)) {
        typeA = sqlite3_value_numeric_type(a);
        typeB = sqlite3_value_numeric_type(b);
    }
    // Integers are compared as such because a double would merge large neighbours, for example
    // 9007199254740992 and 9007199254740993.
    if (typeA == SQLITE_INTEGER && typeB == SQLITE_INTEGER)
        return sqlite3_value_int64(a) != sqlite3_value_int64(b);
    const bool numberA = typeA == SQLITE_INTEGER || typeA == SQLITE_FLOAT;
    const bool numberB = typeB == SQLITE_INTEGER || typeB == SQLITE_FLOAT;
    if (numberA && numberB)
        return sqlite3_value_double(a) != sqlite3_value_double(b);
    // What is left with unlike types, such as a number against a word or text against a BLOB,
    // can't be equal.
    if (numberA || numberB || typeA != typeB)
        return true;
    const int bytesA = sqlite3_value_bytes(a);
    const int bytesB = sqlite3_value_bytes(b);
    if (bytesA != bytesB)
        return true;
    const void* dataA = typeA == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(a)) : sqlite3_value_blob(a);
    const void* dataB = typeB == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(b)) : sqlite3_value_blob(b);
    // SQLite returns a null pointer for an empty BLOB, so memcmp is skipped at length 0 and two
    // empty values of one type are equal.
    return bytesA > 0 && std::memcmp(dataA, dataB, size_t(bytesA)) != 0;
}

// Held on the stack: a PATCH of a few columns never touches the heap to be built.
using JsonBuffer = QVarLengthArray<char, 1024>;

void append(JsonBuffer& out, const char* text, qsizetype size)
{
    out.append(text, size);
}

void append(JsonBuffer& out, const char* text)
{
    out.append(text, qsizetype(std::strlen(text)));
}

bool needsEscape(unsigned char c)
{
    return c < 0x20 || c == '"' || c == '\\';
}

void appendEscaped(JsonBuffer& out, unsigned char c)
{
    static const char kHex[] = "0123456789abcdef";
    switch (c) {
    case '"': append(out, "\\\""); return;
    case '\\': append(out, "\\\\"); return;
    case '\b': append(out, "\\b"); return;
    case '\f': append(out, "\\f"); return;
    case '\n': append(out, "\\n"); return;
    case '\r': append(out, "\\r"); return;
    case '\t': append(out, "\\t"); return;
    default: break;
    }
    const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xf]};
    append(out, escaped, sizeof escaped);
}

// A JSON string of UTF-8 text, escaped as SQLite's json_quote() does. Runs that
// need no escaping are copied whole.
void appendJsonString(JsonBuffer& out, const char* text, int bytes)
{
    out.append('"');
    // Start of the text not yet copied. For a"b the quote at index 1 copies a, adds the escape and
    // moves the start to 2; the append after the loop brings b.
    int runStart = 0;
    for (int i = 0; i < bytes; ++i) {
        // Without the cast, a UTF-8 byte such as 0xC3 could be negative and be taken for a control
        // character.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!needsEscape(c))
            continue;
        append(out, text + runStart, i - runStart);
        appendEscaped(out, c);
        runStart = i + 1;
    }
    append(out, text + runStart, bytes - runStart);
    out.append('"');
}

// False, with the error set, for a value JSON cannot hold.
bool appendJsonValue(sqlite3_context* context, JsonBuffer& out, sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        append(out, "null");
        return true;
    case SQLITE_INTEGER: {
        // The longest 64-bit integer takes 20 characters with its sign, so to_chars cannot run out
        // of room and its error code needs no check.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, sqlite3_value_int64(value)).ptr;
        append(out, digits, end - digits);
        return true;
    }
    case SQLITE_FLOAT: {
        const double number = sqlite3_value_double(value);
        if (!std::isfinite(number)) {
            sqlite3_result_error(context, "a non-finite number cannot be queued for upload", -1);
            return false;
        }
        // The shortest text that reads back as the same double: 0.1 stays 0.1, and a whole value
        // such as 1.0 is written as 1.
        const QByteArray text = QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
        append(out, text.constData(), text.size());
        return true;
    }
    case SQLITE_TEXT:
        appendJsonString(out, reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
        return true;
    default:
        sqlite3_result_error(context, "JSON cannot hold BLOB values", -1);
        return false;
    }
}

void patchJsonFunction(sqlite3_context* context, int count, sqlite3_value** arguments)
{
    if (count % 3 != 0) {
        sqlite3_result_error(context, "sync_patch_json takes name, new and old value triples", -1);
        return;
    }
    JsonBuffer out;
    for (int i = 0; i < count; i += 3) {
        if (!differs(arguments[i + 1], arguments[i + 2]))
            continue;
        // An empty buffer marks the first change, so unchanged columns before it leave no stray
        // comma. The triples ('a', 1, 1), ('b', 2, 3), ('c', NULL, 'x') give {"b":2,"c":null}.
        out.append(out.isEmpty() ? '{' : ',');
        sqlite3_value* name = arguments[i];
        appendJsonString(out, reinterpret_cast<const char*>(sqlite3_value_text(name)), sqlite3_value_bytes(name));
        out.append(':');
        // The error is already set on the context, and setting a result after it could replace it.
        if (!appendJsonValue(context, out, arguments[i + 1]))
            return;
    }
    if (out.isEmpty()) {
        sqlite3_result_null(context);
        return;
    }
    out.append('}');
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the buffer is gone once
    // this function returns.
    sqlite3_result_text(context, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

} // namespace

void registerSyncPatchJson(Connection& connection)
{
    // The -1 accepts any number of arguments, which is why the function checks for triples itself.
    // The deterministic flag holds only as long as the result depends on nothing but the
    // arguments.
    const int rc = sqlite3_create_function_v2(connection.handle(), "sync_patch_json", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                              nullptr, &patchJsonFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DatabaseError::fromConnection(connection.handle(), rc, QStringLiteral("register sync_patch_json"));
}

} // namespace korvane
