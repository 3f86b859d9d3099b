// The log's completions kept up to date as rows arrive must equal the same log read
// afresh and summed in one pass, whatever comes in between: rows of every type,
// rows older than those seen (another device), rows removed or replaced by a
// download, rolled-back writes, another signed-in user.
#include "database/daos/activity_log_type_rows.h"
#include "features/reports/application/logged_completions.h"
#include "features/reports/application/productivity_stats_providers.h"
#include "support/database_fixture.h"

#include <QJsonObject>
#include <QRandomGenerator>

namespace korvane {
namespace {

// The random offsets run from -3 to +2 hours, so the rows fall between 9:00 and 14:00 of this one
// day.
const QDateTime kBase = QDateTime(QDate(2026, 3, 29), QTime(12, 0));
// The types the readers under test are asked for; rows of other types must leave no trace in them.
const QStringList kTypes{QStringLiteral("recurring_task_advanced"), QStringLiteral("task_completed")};

class LoggedCompletionsTest : public test::DatabaseFixture
{
protected:
    // Makes one random change to the log: one time in six each a download, a deletion or a
    // rolled-back insert, and otherwise a plain insert, so the log grows on the whole.
    void writeRandomRow()
    {
        // Just 60 ids, so that downloads often hit an id already there and deletions find
        // something to remove.
        const QString id = QStringLiteral("e%1").arg(m_random.bounded(60));
        // The third type is not in kTypes, so about a third of the writes should be passed over by
        // the readers.
        const QString types[] = {kTypes[0], kTypes[1], QStringLiteral("task_updated")};
        const QString type = types[m_random.bounded(3)];
        const QString task = QStringLiteral("t%1").arg(m_random.bounded(5));
        const QString user = QStringLiteral("u%1").arg(m_random.bounded(3));
        // Equal and earlier times on purpose: the first stored of equal times wins.
        const QDateTime at = kBase.addSecs(3600 * m_random.bounded(-3, 3));
        switch (m_random.bounded(6)) {
        case 0:
            // Goes through the sync database, as a download does, and not through db(). An id
            // downloaded before has its row replaced, possibly with another type, user or time.
            m_sync().applyDownloadedRows({{QStringLiteral("activity_log"), id,
                                           QJsonObject{{QStringLiteral("type"), type},
                                                       {QStringLiteral("task_id"), task},
                                                       {QStringLiteral("user_id"), user},
                                                       {QStringLiteral("payload"), QStringLiteral("{}")},
                                                       {QStringLiteral("created_at"), at.toMSecsSinceEpoch()}}}});
            return;
        case 1:
            // Plain inserts carry a serial after the id, so this can match downloaded rows alone;
            // often it matches none and changes nothing.
            db().deleteWhere(db().activityLog(), QStringLiteral("id = ?1"), {id});
            return;
        case 2:
            try {
                db().transaction([&] {
                    // The exception leaves the transaction after the insert, so the row is rolled
                    // back and neither reader may count it.
                    insert(id + QStringLiteral("-undone"), type, task, user, at);
                    throw std::runtime_error("undone");
                });
            } catch (const std::runtime_error&) {
            }
            return;
        default:
            // The serial keeps each local id unique, so an insert cannot clash with a row from an
            // earlier step.
            insert(QStringLiteral("%1-%2").arg(id).arg(++m_serial), type, task, user, at);
            return;
        }
    }

    void insert(const QString& id, const QString& type, const QString& task, const QString& user, const QDateTime& at)
    {
        ActivityLogCompanion row = ActivityLogCompanion::insert(id, type, QStringLiteral("{}"));
        row.taskId = Value<QString>(task);
        row.userId = Value<QString>(user);
        row.createdAt = Value<QDateTime>(at);
        db().insert(db().activityLog(), row);
    }

    SyncDatabase& m_sync() { return sync(); }

    // A fixed seed repeats the same sequence of writes on each run, so a failing step number can
    // be reproduced.
    QRandomGenerator m_random{5};
    int m_serial = 0;
};

// Turns entries into lines of text, which makes a failed comparison readable. A missing task, user
// or project shows as "-". The payload is left out because these readers do not load it.
QStringList describe(const QList<ActivityLogEntry>& entries)
{
    QStringList lines;
    for (const ActivityLogEntry& entry : entries)
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(entry.id, entry.type, entry.taskId.value_or(QStringLiteral("-")), entry.userId.value_or(QStringLiteral("-")),
                          entry.projectId.value_or(QStringLiteral("-")))
                     .arg(entry.createdAt.toMSecsSinceEpoch());
    return lines;
}

// What both ways of summing must agree on: the recurring completions in order, and the set of
// tasks others completed.
struct Summary
{
    QList<std::pair<QDateTime, std::optional<QString>>> recurring;
    QSet<QString> completedByOthers;
    bool operator==(const Summary&) const = default;
};

Summary summaryOf(const LoggedCompletions& logged)
{
    Summary summary;
    for (const RecurringCompletion& advance : logged.recurring())
        summary.recurring.append({advance.at, advance.taskId});
    summary.completedByOthers = logged.completedByOthers();
    return summary;
}

// The one-pass sum of the whole log, with no task visible (so no projects).
Summary freshSummary(KorvaneDatabase& db, const std::optional<QString>& user)
{
    // New on each call, so nothing remembered from earlier steps can hide a mistake in the rows
    // kept up to date.
    ActivityLogTypeRows rows(db, kTypes);
    rows.catchUp();
    ProductivityStatsInput input;
    addLoggedCompletions(input, rows.entries(), user);
    Summary summary;
    for (const RecurringCompletion& advance : input.recurring)
        summary.recurring.append({advance.at, advance.taskId});
    summary.completedByOthers = input.completedByOthers;
    return summary;
}

TEST_F(LoggedCompletionsTest, KeptUpToDateEqualsAFreshReadAfterEachRandomWrite)
{
    ActivityLogTypeRows rows(db(), kTypes);
    LoggedCompletions logged;
    std::optional<QString> user = QStringLiteral("u0");
    for (int step = 0; step < 250; ++step) {
        writeRandomRow();
        // Changes the user at every fiftieth step: to u1 at step 49, to nobody at 99, to u1 again
        // at 149, and so on. The sums depend on the user, so each change must lead to a rebuild.
        if (step % 50 == 49)
            user = step % 100 == 99 ? std::nullopt : std::optional<QString>(QStringLiteral("u1"));
        // As the statistics do it: append what came after everything seen, else start again.
        const ActivityLogTypeRows::Update update = rows.catchUp();
        // Step 0 always rebuilds, since nothing has been summed yet. Later an append is right only
        // for the same user and when the new rows come after all those seen; a removed, replaced
        // or older row means starting again.
        if (step > 0 && logged.signedInUserId() == user && update.appendedOnly) {
            if (update.changed)
                logged.append(rows.entries(), update.firstAppended);
        } else {
            logged.rebuild(rows.entries(), user);
        }
        ActivityLogTypeRows fresh(db(), kTypes);
        fresh.catchUp();
        // The rows are compared before the sums, so a failure tells whether the reading or the
        // summing went wrong. ASSERT stops at the first differing step, before later writes blur
        // it.
        ASSERT_EQ(describe(rows.entries()), describe(fresh.entries())) << "step " << step;
        ASSERT_EQ(summaryOf(logged), freshSummary(db(), user)) << "step " << step;
    }
}

TEST_F(LoggedCompletionsTest, RowsOfOtherTypesAndUnchangedLogsReportNothing)
{
    ActivityLogTypeRows rows(db(), kTypes);
    rows.catchUp();
    insert(QStringLiteral("a"), QStringLiteral("task_updated"), QStringLiteral("t1"), QStringLiteral("u0"), kBase);
    // The row was added but its type is not asked for, so the reader reports no change, here and
    // on the repeated call.
    EXPECT_FALSE(rows.catchUp().changed);
    EXPECT_FALSE(rows.catchUp().changed);
    insert(QStringLiteral("b"), kTypes[1], QStringLiteral("t1"), QStringLiteral("u0"), kBase);
    const ActivityLogTypeRows::Update update = rows.catchUp();
    EXPECT_TRUE(update.changed);
    EXPECT_TRUE(update.appendedOnly);
    // The skipped row takes no place in the entries, so the first kept one has index 0.
    EXPECT_EQ(update.firstAppended, 0);
    ASSERT_EQ(rows.entries().size(), 1);
    EXPECT_EQ(rows.entries().front().id, QStringLiteral("b"));
    EXPECT_TRUE(rows.entries().front().payload.isEmpty()); // not read
}

} // namespace
} // namespace korvane
