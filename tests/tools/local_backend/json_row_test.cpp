/*
 * Writes one row per case into an in-memory SQLite table, reads it back through a Statement and
 * compares the JSON text of JsonRow::syncData with what Qt makes of the same values. The table's
 * columns come from TableCatalog, so columns a case does not fill go through as nulls. The text is
 * compared first, then parsed and compared as an object.
 */
#include "database/sqlite/connection.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "local_backend/json_row.h"
#include "local_backend/table_catalog.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The stream's row text is written by hand; it must read back as the same object
// QJsonDocument would make of the row (the client parses it with SQLite's JSON).
TEST(JsonRowTest, SyncDataIsTheRowAsJsonWithEveryValueKept)
{
    struct Case
    {
        const char* name;
        const char* table;
        const char* column;
        SqlValue value;
    };
    // 9007199254740993 is 2^53 + 1, which no double holds: a detour through double would turn it
    // into 9007199254740992.
    const QList<Case> cases{
        {"plain Cyrillic text", "tasks", "title", QStringLiteral("Позвонить в банк")},
        {"quotes, backslashes and control characters", "tasks", "note", QStringLiteral("a\"b\\c\nd\te\x01f\x1f")},
        {"escapes at both ends and side by side", "tasks", "title", QStringLiteral("\"«Кавычки»\\\n\"")},
        {"an integer beyond 2^53", "tasks", "deadline", qint64(9007199254740993)},
        {"a negative integer", "tasks", "sort_order", qint64(-42)},
        {"a real", "habit_entries", "value", 0.1},
        {"a whole real", "habit_entries", "value", 3.0},
        {"a null", "tasks", "project_id", SqlValue()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SyncTable* table = TableCatalog::table(QString::fromLatin1(c.table));
        ASSERT_NE(table, nullptr);
        Connection connection(QStringLiteral(":memory:"));
        QStringList columns;
        for (const QString& column : TableCatalog::columns(*table))
            columns << quoteIdentifier(column);
        // The columns are declared without a type, so SQLite applies no affinity and keeps the
        // bound storage class; in an INTEGER column 3.0 would be stored as 3.
        connection.execute(QStringLiteral("CREATE TABLE t (%1)").arg(columns.join(QLatin1String(", "))));
        Statement insert(connection, QStringLiteral("INSERT INTO t (id, %1) VALUES ('r1', ?1)")
                                         .arg(quoteIdentifier(QString::fromLatin1(c.column))));
        insert.bind(1, c.value);
        insert.execute();
        Statement row(connection, QStringLiteral("SELECT %1 FROM t").arg(TableCatalog::quotedColumns(*table)));
        ASSERT_TRUE(row.step());

        const QString text = JsonRow::syncData(*table, row);
        QJsonObject expected;
        // Index i serves both the row and the catalogue, because the SELECT above takes its column
        // list from the same table's quotedColumns.
        for (qsizetype i = 0; i < TableCatalog::columns(*table).size(); ++i) {
            const SqlValue value = row.value(int(i));
            const QString name = TableCatalog::columns(*table).at(i);
            if (value.isNull())
                expected.insert(name, QJsonValue::Null);
            else if (value.isInteger())
                expected.insert(name, value.toInteger());
            else if (value.isReal())
                expected.insert(name, value.toReal());
            else
                expected.insert(name, value.toText());
        }
        // QJsonObject keeps its keys sorted, so this exact match also fixes the order in which
        // syncData writes the keys.
        EXPECT_EQ(text, QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact)));
        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(text.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
        EXPECT_EQ(parsed.object(), expected);
    }
}

} // namespace
} // namespace korvane
