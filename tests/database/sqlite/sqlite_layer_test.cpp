#include "database/database_read_only_error.h"
#include "database/sqlite/connection.h"
#include "database/sqlite/database_error.h"
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "support/qt_printers.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <limits>

namespace korvane {
namespace {

class SqliteLayerTest : public testing::Test
{
protected:
    SqliteLayerTest() { db.execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v)")); }

    qint64 count()
    {
        Statement query(db, QStringLiteral("SELECT COUNT(*) FROM t"));
        query.step();
        return query.integer(0);
    }

    // Stores `value` by `insertSql` (one parameter), then hands the statement reading
    // it back, stepped onto its row, to `check`.
    void storeThenRead(const QString& insertSql, const SqlValue& value, const std::function<void(Statement&)>& check)
    {
        Statement insert(db, insertSql);
        insert.bind(1, value);
        insert.execute();
        Statement read(db, QStringLiteral("SELECT v FROM t WHERE id = ?1"));
        read.bind(1, db.lastInsertRowId());
        ASSERT_TRUE(read.step());
        check(read);
    }

    Connection db{QStringLiteral(":memory:")};
};

TEST_F(SqliteLayerTest, BoundValuesComeBackWithTheirTypes)
{
    const QList<SqlValue> values{SqlValue(), SqlValue(qint64(9'007'199'254'740'993LL)), SqlValue(-2.5),
                                 SqlValue(QStringLiteral("Задача ✓")), SqlValue(QByteArray("\x00\x01", 2))};
    for (const SqlValue& value : values) {
        Statement insert(db, QStringLiteral("INSERT INTO t (v) VALUES (?1)"));
        insert.bind(1, value);
        EXPECT_EQ(insert.execute(), 1);
        Statement read(db, QStringLiteral("SELECT v FROM t WHERE id = ?1"));
        read.bind(1, db.lastInsertRowId());
        ASSERT_TRUE(read.step());
        EXPECT_EQ(read.value(0), value);
    }
}

// A downloaded integer beyond the 64-bit range is kept as a real; the single-row
// reads (integer()) and the table reads (value()) must give the same number.
TEST_F(SqliteLayerTest, ARealInAnIntegerColumnReadsAsOneNumberOnEveryPath)
{
    const struct {
        double stored;
        qint64 read;
    } cases[] = {
        {1e20, std::numeric_limits<qint64>::max()},
        {-1e20, std::numeric_limits<qint64>::min()},
        {9.3e18, std::numeric_limits<qint64>::max()},
        {42.9, 42},
        {-42.9, -42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Statement insert(db, QStringLiteral("INSERT INTO t (v) VALUES (?1)"));
        insert.bind(1, SqlValue(c.stored));
        insert.execute();
        Statement read(db, QStringLiteral("SELECT v FROM t WHERE id = ?1"));
        read.bind(1, db.lastInsertRowId());
        ASSERT_TRUE(read.step());
        EXPECT_EQ(read.integer(0), c.read);
        EXPECT_EQ(read.value(0).toInteger(), c.read);
    }
}

// A text is made from its UTF-8 bytes with room for one character per byte; what is
// read keeps only the room its characters take, as the rows in memory hold every title.
TEST_F(SqliteLayerTest, TextsReadKeepNoRoomBeyondTheirCharacters)
{
    const QString cases[] = {
        QString(QLatin1String("")),
        QStringLiteral("bench-section-3-7"),
        QStringLiteral("Подготовить договор с подрядчиком номер 12345"),
        QStringLiteral("Заметка 🗓 с символами вне основной плоскости 😀"),
    };
    for (const QString& stored : cases) {
        SCOPED_TRACE(stored.toStdString());
        storeThenRead(QStringLiteral("INSERT INTO t (v) VALUES (?1)"), SqlValue(stored), [&](Statement& read) {
            const QString text = read.text(0);
            EXPECT_EQ(text, stored);
            EXPECT_EQ(text.capacity(), text.size());
            EXPECT_EQ(read.value(0).toText().capacity(), stored.size());
        });
    }
}

// The bytes of a text as stored, read back as QString::fromUtf8 reads them (broken
// sequences replaced, in the middle and at the end), short and long; at their size.
TEST_F(SqliteLayerTest, TextsReadDecodeTheirBytesAsFromUtf8)
{
    const QByteArray cyrillic = QStringLiteral("Подготовить договор").toUtf8();
    const QByteArray cases[] = {
        QByteArray(""),
        QByteArray("5f0c7e3a-9b1d-4c2e-8f6a-1d2b3c4d5e6f"),
        cyrillic,
        QStringLiteral("Заметка 😀").toUtf8(),
        QByteArray("\xEF\xBB\xBF") + cyrillic,
        cyrillic + QByteArray("\xFF\xFE") + cyrillic,
        cyrillic + QByteArray("\xD0"),
        QByteArray("\xF0\x9F\x98"),
        cyrillic.repeated(27),
        QByteArray(1024, 'a'),
        QByteArray(1025, 'a'),
        cyrillic.repeated(200),
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        storeThenRead(QStringLiteral("INSERT INTO t (v) VALUES (CAST(?1 AS TEXT))"), SqlValue(bytes), [&](Statement& read) {
            const QString text = read.text(0);
            const QString expected = QString::fromUtf8(bytes);
            EXPECT_EQ(text, expected);
            EXPECT_EQ(text.isNull(), expected.isNull());
            EXPECT_EQ(text.capacity(), text.size());
        });
    }
}

TEST_F(SqliteLayerTest, ErrorsCarryTheExtendedCodeAndMessage)
{
    Statement insert(db, QStringLiteral("INSERT INTO t (id) VALUES (1)"));
    insert.execute();
    Statement duplicate(db, QStringLiteral("INSERT INTO t (id) VALUES (1)"));
    try {
        duplicate.execute();
        FAIL() << "expected a constraint error";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.extendedCode(), SQLITE_CONSTRAINT_PRIMARYKEY);
        EXPECT_TRUE(error.message().contains(QStringLiteral("UNIQUE")));
    }
    EXPECT_THROW(Statement(db, QStringLiteral("SELEC nonsense")), DatabaseError);
}

TEST_F(SqliteLayerTest, TransactionRollsBackUnlessCommitted)
{
    {
        Transaction tx(db);
        db.execute(QStringLiteral("INSERT INTO t (v) VALUES (1)"));
    }
    EXPECT_EQ(count(), 0);
    {
        Transaction tx(db);
        db.execute(QStringLiteral("INSERT INTO t (v) VALUES (1)"));
        tx.commit();
    }
    EXPECT_EQ(count(), 1);
}

// Tests act out a full disk or a locked file with the write fault: every statement
// that writes fails with the chosen code, reads and transaction control still run.
TEST_F(SqliteLayerTest, AWriteFaultRefusesWritesOnlyAndLeavesNothingBehind)
{
    Statement(db, QStringLiteral("INSERT INTO t (v) VALUES ('kept')")).execute();
    for (const int code : {SQLITE_FULL, SQLITE_READONLY, SQLITE_BUSY}) {
        SCOPED_TRACE(code);
        db.setWriteFault(code);
        try {
            Transaction transaction(db);
            Statement(db, QStringLiteral("UPDATE t SET v = 'changed'")).execute();
            transaction.commit();
            FAIL() << "expected the write to be refused";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.primaryCode(), code);
        }
        EXPECT_THROW(db.execute(QStringLiteral("SELECT 1; DELETE FROM t")), DatabaseError);
        EXPECT_EQ(count(), 1);
        EXPECT_FALSE(db.inTransaction());
    }
    db.setWriteFault(std::nullopt);
    Statement(db, QStringLiteral("DELETE FROM t")).execute();
    EXPECT_EQ(count(), 0);
}

TEST_F(SqliteLayerTest, NestedTransactionsJoinTheOutermost)
{
    {
        Transaction outer(db);
        {
            Transaction inner(db);
            EXPECT_FALSE(inner.isOutermost());
            db.execute(QStringLiteral("INSERT INTO t (v) VALUES (1)"));
            inner.commit();
            EXPECT_TRUE(db.inTransaction()) << "an inner commit must not end the outer transaction";
        }
        // Leaving without commit rolls back the inner work as well.
    }
    EXPECT_EQ(count(), 0);

    // An inner scope abandoned by an exception someone caught poisons the outer commit.
    Transaction outer(db);
    db.execute(QStringLiteral("INSERT INTO t (v) VALUES (2)"));
    try {
        Transaction inner(db);
        throw std::runtime_error("boom");
    } catch (const std::runtime_error&) {
    }
    EXPECT_THROW(outer.commit(), DatabaseError);
    EXPECT_EQ(count(), 0);
}

TEST_F(SqliteLayerTest, HooksReportWritesCommitsAndRollbacks)
{
    QStringList written;
    int commits = 0;
    int rollbacks = 0;
    db.setUpdateHook([&](RowOperation, const QString& table) { written << table; });
    db.setCommitHook([&] { ++commits; });
    db.setRollbackHook([&] { ++rollbacks; });

    db.execute(QStringLiteral("INSERT INTO t (v) VALUES (1)"));
    EXPECT_EQ(written, QStringList{QStringLiteral("t")});
    EXPECT_EQ(commits, 1);
    {
        Transaction tx(db);
        db.execute(QStringLiteral("DELETE FROM t"));
    }
    EXPECT_EQ(rollbacks, 1);
}

// Rows written into a trigger target count once per row, also when the schema
// changes under the same table names in between.
TEST_F(SqliteLayerTest, TriggerTargetWritesCountEachRowOnceAcrossSchemaChanges)
{
    db.setTriggerTargets({QByteArrayLiteral("target")});
    const auto writes = [this](const QString& sql) {
        db.startTriggerTargetCount();
        const quint64 before = db.triggerTargetWrites();
        db.execute(sql);
        return db.triggerTargetWrites() - before;
    };
    struct Case
    {
        const char* name;
        QString sql;
        quint64 counted;
    };
    const QList<Case> cases{
        {"a target table", QStringLiteral("CREATE TABLE target (id INTEGER PRIMARY KEY, a, b);"
                                          "INSERT INTO target (id) VALUES (1), (2)"), 2},
        {"one row written twice in a row", QStringLiteral("UPDATE target SET a = 1 WHERE id = 1; UPDATE target SET b = 1 WHERE id = 1"), 1},
        {"another table", QStringLiteral("INSERT INTO t (v) VALUES (1)"), 0},
        {"the names swapped", QStringLiteral("DROP TABLE target; DROP TABLE t; CREATE TABLE t (id INTEGER PRIMARY KEY, v);"
                                             "CREATE TABLE target (id INTEGER PRIMARY KEY, a, b); INSERT INTO t (v) VALUES (1)"), 0},
        {"the target again", QStringLiteral("INSERT INTO target (id) VALUES (1)"), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(writes(c.sql), c.counted) << c.name;
}

// A file that only opens for reading is refused at once for a writing open, with a
// message for the person; a reading open of it goes on.
TEST(ConnectionOpenTest, AFileThatCannotBeWrittenIsRefusedForWriting)
{
    test::TempDatabaseDir dir;
    { Connection create(dir.path()); create.execute(QStringLiteral("CREATE TABLE t (v)")); }
    // The URI's mode stands for a file the system lets us only read.
    const QString readOnlyFile = QStringLiteral("file:") + dir.path() + QStringLiteral("?mode=ro");
    for (const Connection::OpenMode mode : {Connection::OpenMode::ReadWrite, Connection::OpenMode::ReadWriteCreate}) {
        try {
            Connection refused(readOnlyFile, mode);
            ADD_FAILURE() << "a read-only file opened for writing";
        } catch (const DatabaseReadOnlyError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("доступен только для чтения")));
            EXPECT_TRUE(error.message().contains(dir.path()));
        }
    }
    EXPECT_NO_THROW(Connection(readOnlyFile, Connection::OpenMode::ReadOnly));
    EXPECT_NO_THROW(Connection(dir.path(), Connection::OpenMode::ReadWrite));
}

// A read-only connection (a version check, a reader beside the window) takes only
// the busy timeout: it neither parses the schema at opening nor misses rows still
// in the write-ahead log of the writer.
TEST(KorvaneExtensionTest, AReadOnlyConnectionOpensWithoutReadingTheSchema)
{
    test::TempDatabaseDir dir;
    Connection writer(dir.path());
    writer.execute(QStringLiteral("PRAGMA wal_autocheckpoint = 0; CREATE TABLE notes (text TEXT);"
                                  "PRAGMA user_version = 7; INSERT INTO notes VALUES ('Ёлка')"));

    Connection reader(dir.path(), Connection::OpenMode::ReadOnly);
    int schemaBytes = -1;
    int highest = 0;
    sqlite3_db_status(reader.handle(), SQLITE_DBSTATUS_SCHEMA_USED, &schemaBytes, &highest, 0);
    EXPECT_EQ(schemaBytes, 0);
    const auto one = [&](const QString& sql) {
        Statement query(reader, sql);
        EXPECT_TRUE(query.step()) << sql.toStdString();
        return query.value(0).toText();
    };
    EXPECT_EQ(one(QStringLiteral("PRAGMA busy_timeout")), QStringLiteral("30000"));
    EXPECT_EQ(one(QStringLiteral("PRAGMA user_version")), QStringLiteral("7"));
    EXPECT_EQ(one(QStringLiteral("SELECT upper(text) FROM notes")), QStringLiteral("ЁЛКА"));
    EXPECT_EQ(one(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
}

TEST(KorvaneExtensionTest, EveryConnectionRunsThePragmasAndFoldsCyrillic)
{
    test::TempDatabaseDir dir;
    Connection db(dir.path());
    const auto pragma = [&](const char* name) {
        Statement query(db, QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
        query.step();
        return query.value(0).toText();
    };
    EXPECT_EQ(pragma("journal_mode"), QStringLiteral("wal"));
    EXPECT_EQ(pragma("synchronous"), QStringLiteral("1"));
    EXPECT_EQ(pragma("busy_timeout"), QStringLiteral("30000"));
    EXPECT_EQ(pragma("journal_size_limit"), QStringLiteral("6291456"));

    Statement fold(db, QStringLiteral("SELECT lower(?1), upper(?1), lower(NULL)"));
    fold.bind(1, QStringLiteral("Ёлка РАБОТА Straße"));
    ASSERT_TRUE(fold.step());
    EXPECT_EQ(fold.text(0), QStringLiteral("ёлка работа straße"));
    EXPECT_EQ(fold.text(1), QStringLiteral("ЁЛКА РАБОТА STRASSE"));
    EXPECT_TRUE(fold.isNull(2));
}

} // namespace
} // namespace korvane
