/*
 * Checks how labels are found, created, listed and deleted through the DAO, against a real SQLite
 * connection supplied by the shared fixture. Most tests seed rows with fixture helpers, act
 * through `labels()`, then read the outcome back. Two tests reach below the DAO: one records the
 * SQL the connection runs to see where the transaction starts and ends, the other installs a
 * trigger that makes a delete fail halfway. Duplicate names are brought in through the sync layer,
 * because upserting a name twice yields one label.
 */
#include "database/daos/task_dao_test_support.h"

#include "database/schema/invalid_data_error.h"
#include "database/sqlite/database_error.h"
#include "database/sync/sync_database.h"
#include "shared/util/user_facing_error.h"

#include <sqlite3.h>

namespace korvane {
namespace {

class LabelDaoTest : public test::TaskDaoFixture
{
protected:
    // The statements the connection runs while `action` runs, trigger bodies left out.
    QStringList statementsDuring(const std::function<void()>& action)
    {
        // SQLite gets the address of this local list as the trace context, so the trace has to be
        // removed before the function is left, by return or by exception.
        QStringList statements;
        sqlite3* handle = db().connection().handle();
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &LabelDaoTest::recordStatement, &statements);
        try {
            action();
        } catch (...) {
            // Without this, a statement run after unwinding would append to a destroyed list.
            sqlite3_trace_v2(handle, 0, nullptr, nullptr);
            throw;
        }
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        return statements;
    }

private:
    // Static because SQLite takes a plain function pointer; the list arrives through `context`
    // instead of `this`.
    static int recordStatement(unsigned, void* context, void*, void* text)
    {
        const QString sql = QString::fromUtf8(static_cast<const char*>(text));
        // For a trigger SQLite passes an SQL comment starting with `--` instead of statement text,
        // which is what this test filters on.
        if (!sql.startsWith(QLatin1String("--")))
            static_cast<QStringList*>(context)->append(sql);
        return 0;
    }
};

TEST_F(LabelDaoTest, UpsertFindsTheExactTrimmedNameOrCreatesIt)
{
    setCurrentUserId(QStringLiteral("user-1"));
    const QString home = addLabel(QStringLiteral("Дом"));
    // Taken after the seed label, so that its own upload is not counted below.
    const qint64 queued = pendingUploads();

    struct Case
    {
        const char* given;
        bool reusesHome;
    };
    // Exact comparison after trimming: a label differing in letter case, Cyrillic
    // or not, is another label.
    const QList<Case> cases{
        {"Дом", true},
        {"  Дом\u00a0", true},
        {"дом", false},
        {"ДОМ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const QString id = labels().upsertByName(QString::fromUtf8(c.given));
        EXPECT_EQ(id == home, c.reusesHome);
        EXPECT_EQ(labels().upsertByName(QString::fromUtf8(c.given)), id) << "a second call finds the first one's label";
    }
    // Eight upserts ran, two per case. Only the first calls for "дом" and "ДОМ" may write; finding
    // an existing label must queue nothing.
    EXPECT_EQ(pendingUploads(), queued + 2) << "only the two new labels were written";

    const auto created = labels().findByName(QStringLiteral("ДОМ"));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->userId, QStringLiteral("user-1"));
    EXPECT_EQ(created->color, QStringLiteral("#FF6B4A"));
    EXPECT_EQ(created->createdAt, created->updatedAt);
}

TEST_F(LabelDaoTest, UpsertLooksUpAndCreatesInsideOneTransaction)
{
    // Another writer must not create the same name between the look-up and the insert.
    const QStringList statements = statementsDuring([&] { labels().upsertByName(QStringLiteral("Новая")); });
    // BEGIN, a look-up, an INSERT and COMMIT make four. The assertion is fatal because `first()`
    // and `last()` need a non-empty list.
    ASSERT_GE(statements.size(), 4);
    // IMMEDIATE takes the write lock before the look-up; a plain BEGIN would take it only at the
    // first write.
    EXPECT_EQ(statements.first(), QStringLiteral("BEGIN IMMEDIATE"));
    EXPECT_EQ(statements.last(), QStringLiteral("COMMIT"));
    EXPECT_EQ(statements.filter(QStringLiteral("INSERT")).size(), 1);
    EXPECT_EQ(statements.filter(QStringLiteral("BEGIN")).size(), 1);
}

TEST_F(LabelDaoTest, UpsertWithoutASignedInUserLeavesTheUserEmpty)
{
    setCurrentUserId(std::nullopt);
    const QString id = labels().upsertByName(QStringLiteral("Без владельца"));
    EXPECT_FALSE(labels().findById(id)->userId);
}

TEST_F(LabelDaoTest, UpsertRefusesBlankAndOverlongNames)
{
    // The last entry mixes a tab, an ideographic space and a newline, so trimming has to cover
    // Unicode white space.
    for (const char* blank : {"", "   ", "\t\u3000\n"}) {
        SCOPED_TRACE(blank);
        try {
            labels().upsertByName(QString::fromUtf8(blank));
            // Non-fatal, so the remaining blanks are still tried.
            ADD_FAILURE() << "expected a refusal";
        } catch (const UserFacingError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Введите название метки"));
        }
    }
    // The limit is inclusive and counts characters: 50 of these letters pass although they take
    // 100 bytes in UTF-8.
    EXPECT_THROW(labels().upsertByName(QString(51, QChar(u'я'))), InvalidDataError);
    EXPECT_NO_THROW(labels().upsertByName(QString(50, QChar(u'я'))));
    EXPECT_EQ(count(QStringLiteral("labels")), 1);
}

TEST_F(LabelDaoTest, FindByNameAndIdAnswerNoneWhenMissing)
{
    const QString id = addLabel(QStringLiteral("Работа"));
    EXPECT_EQ(labels().findByName(QStringLiteral(" Работа "))->id, id);
    EXPECT_FALSE(labels().findByName(QStringLiteral("работа")));
    EXPECT_EQ(labels().findById(id)->name, QStringLiteral("Работа"));
    EXPECT_FALSE(labels().findById(QStringLiteral("missing")));
}

TEST_F(LabelDaoTest, TwoLabelsOfOneNameFromTheServerResolveToTheOldest)
{
    // The synced table does not enforce unique names; a download can bring a second one.
    const auto downloaded = [](const QString& id, qint64 createdAt) {
        return DownloadedRow{QStringLiteral("labels"), id,
                             QJsonObject{{"name", "Дом"}, {"color", "#000000"}, {"created_at", createdAt}, {"updated_at", createdAt}}};
    };
    // The newer row comes first both in the batch and by id, so only `created_at` can make "older"
    // the answer.
    sync().applyDownloadedRows({downloaded(QStringLiteral("newer"), 2000), downloaded(QStringLiteral("older"), 1000)});

    EXPECT_EQ(labels().findByName(QStringLiteral("Дом"))->id, QStringLiteral("older"));
    EXPECT_EQ(labels().upsertByName(QStringLiteral("Дом")), QStringLiteral("older"));
}

TEST_F(LabelDaoTest, WatchLabelsListsByNameAndFollowsChanges)
{
    addLabel(QStringLiteral("Работа"));
    addLabel(QStringLiteral("Дом"));
    addLabel(QStringLiteral("urgent"));
    const auto watched = labels().watchLabels();
    const auto names = [&] {
        QStringList result;
        for (const LabelEntry& label : valueOf(watched))
            result << label.name;
        return result;
    };
    // Latin sorts before Cyrillic here, as it does by code point.
    EXPECT_EQ(names(), (QStringList{"urgent", "Дом", "Работа"}));

    labels().upsertByName(QStringLiteral("Арбуз"));
    labels().deleteLabel(QStringLiteral("label-Дом"));
    EXPECT_EQ(names(), (QStringList{"urgent", "Арбуз", "Работа"}));
}

TEST_F(LabelDaoTest, DeleteLabelRemovesItsLinksAndLeavesTasksUnstamped)
{
    // An old fixed time makes any stamping of the tasks visible.
    const QDateTime longAgo(QDate(2024, 1, 10), QTime(8, 0));
    for (const char* id : {"a", "b"})
        addTask(QString::fromLatin1(id), [&](TasksCompanion& t) { t.updatedAt = longAgo; });
    const QString home = addLabel(QStringLiteral("Дом"));
    const QString work = addLabel(QStringLiteral("Работа"));
    link(QStringLiteral("a"), home);
    link(QStringLiteral("b"), home);
    link(QStringLiteral("b"), work);

    labels().deleteLabel(home);

    EXPECT_FALSE(labels().findById(home));
    EXPECT_EQ(labelNamesOf(QStringLiteral("a")), QStringList());
    EXPECT_EQ(labelNamesOf(QStringLiteral("b")), QStringList{"Работа"});
    EXPECT_EQ(storedTask(QStringLiteral("a")).updatedAt, longAgo);
    EXPECT_EQ(storedTask(QStringLiteral("b")).updatedAt, longAgo);
    EXPECT_NO_THROW(labels().deleteLabel(QStringLiteral("missing")));
}

TEST_F(LabelDaoTest, DeleteLabelKeepsTheLinksWhenTheLabelCannotGo)
{
    const QString home = addLabel(QStringLiteral("Дом"));
    addTask(QStringLiteral("a"));
    link(QStringLiteral("a"), home);
    // The second statement fails: the first one must not stay half done.
    db().connection().execute(QStringLiteral("CREATE TEMP TRIGGER refuse_label_delete BEFORE DELETE ON %1 "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                  .arg(SyncDatabase::storageTableName(QStringLiteral("labels"))));

    // ABORT undoes only the failing statement and leaves an open transaction open, so the links
    // come back only if the DAO rolls the whole transaction back.
    EXPECT_THROW(labels().deleteLabel(home), DatabaseError);

    EXPECT_TRUE(labels().findById(home));
    EXPECT_EQ(labelNamesOf(QStringLiteral("a")), QStringList{"Дом"});
}

} // namespace
} // namespace korvane
