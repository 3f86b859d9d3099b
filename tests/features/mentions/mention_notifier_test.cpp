/*
 * Runs the mention notifier against a test database and a service that records notifications
 * instead of showing them. Each test inserts mention rows, then calls runOnce(), which reads the
 * pending list of the signed-in user and hands it to the notifier, and finally looks at what was
 * recorded. The order of calls matters: the first list a user gets is taken as history and stays
 * silent, so tests that expect a notification make an earlier run first. Receipts in the database
 * carry over from run to run and keep a handled mention from being shown again.
 */
#include "database/daos/mention_dao.h"
#include "database/korvane_database.h"
#include "features/activity/application/activity_log_repository.h"
#include "features/mentions/application/mention_notifier.h"
#include "features/mentions/application/pending_mention_notifications.h"
#include "features/notifications/domain/task_alert_id.h"
#include "shared/backend/current_user.h"
#include "support/database_fixture.h"
#include "support/recording_notification_service.h"

namespace korvane {
namespace {

class MentionNotifierTest : public test::DatabaseFixture
{
protected:
    // Stores the task and comment that the mentions point to and signs in their reader. The clock
    // of the service is fixed, so nothing depends on the hour the test runs at.
    MentionNotifierTest()
    {
        m_service.setNow(QDateTime(QDate(2026, 3, 3), QTime(9, 5)));
        db().insert(db().tasks(), TasksCompanion::insert(QStringLiteral("t1"), QStringLiteral("Отчёт")));
        db().insert(db().taskComments(), TaskCommentsCompanion::insert(QStringLiteral("c1"), QStringLiteral("t1"),
                                                                       QStringLiteral("@Анна глянь, пожалуйста")));
        setCurrentUserId(QStringLiteral("anna"));
    }
    ~MentionNotifierTest() override { setCurrentUserId(std::nullopt); }

    // The row names another user as its author, since mentions made by oneself are left out of the
    // pending list. The comment is c1 whatever the task, so the text stays the same and only the
    // title follows taskId.
    void mention(const QString& id, const QString& userId, const QString& taskId = QStringLiteral("t1"))
    {
        TaskCommentMentionsCompanion row = TaskCommentMentionsCompanion::insert(id, QStringLiteral("c1"), taskId, userId);
        row.mentionedByUserId = QStringLiteral("boris");
        db().insert(db().taskCommentMentions(), row);
    }

    // One pass as the app runs it: the signed-in user's pending list, processed.
    void runOnce() { m_notifier.process(pendingMentionNotifications(db(), *currentUserId())); }

    // Title and text of each recorded notification as "title | body", in the order they were
    // shown.
    QStringList shownBodies()
    {
        QStringList bodies;
        for (const PendingAlert& alert : m_service.shown)
            bodies << alert.title + QStringLiteral(" | ") + alert.body;
        return bodies;
    }

    test::RecordingNotificationService m_service;
    // Read through a lambda on use, so a test can change it between runs without building a new
    // notifier. It and m_service are declared before m_notifier, which refers to both.
    MentionAlertPolicy m_policy;
    MentionNotifier m_notifier{{db().mentionDao(), &db().notificationDao(), m_service, [] { return currentUserId(); },
                                [this](const QString&) { return m_policy; }}};
};

TEST_F(MentionNotifierTest, NotifiesEachNewMentionOnceAfterTheSilentFirstList)
{
    mention(QStringLiteral("m1"), QStringLiteral("anna"));
    runOnce();
    EXPECT_TRUE(m_service.shown.isEmpty()); // history of a fresh device

    // The first run above has used up the silent list, so this one is due. The repeated run and
    // the change to read must not bring it up again, which leaves exactly one notification after
    // three runs.
    mention(QStringLiteral("m2"), QStringLiteral("anna"));
    runOnce();
    runOnce();
    db().mentionDao().markRead(QStringLiteral("m2"));
    runOnce();
    ASSERT_EQ(m_service.shown.size(), 1);
    EXPECT_EQ(shownBodies().first(), QStringLiteral("Вас упомянули: Отчёт | @Анна глянь, пожалуйста"));
    EXPECT_EQ(m_service.shown.first().id, mentionNotificationId(QStringLiteral("t1")));
    // The id is derived from the task, as is that of a due reminder. They have to differ so that a
    // mention and a reminder for one task are told apart.
    EXPECT_NE(m_service.shown.first().id, taskAlertId(QStringLiteral("t1"), ReminderKind::Due));
    EXPECT_EQ(m_service.shown.first().payload, QStringLiteral("task:t1"));
}

TEST_F(MentionNotifierTest, AnEmptyFirstAnswerPrimesSoTheFirstMentionIsNotified)
{
    // An empty list counts as the first answer too. Otherwise the first mention a new account
    // receives would be taken for history and swallowed.
    runOnce(); // a new account: nothing yet
    mention(QStringLiteral("m1"), QStringLiteral("anna"));
    runOnce();
    runOnce();
    ASSERT_EQ(m_service.shown.size(), 1);
    EXPECT_EQ(shownBodies().first(), QStringLiteral("Вас упомянули: Отчёт | @Анна глянь, пожалуйста"));

    // Without a delivery record the notifier remembers its first answer itself.
    test::RecordingNotificationService alerts;
    // The null pointer stands where the fixture's notifier gets its notification DAO. This one
    // also has its own user and its own service, so nothing from the runs above counts for it.
    MentionNotifier unrecorded{{db().mentionDao(), nullptr, alerts, [] { return std::optional<QString>(QStringLiteral("vera")); },
                                [](const QString&) { return MentionAlertPolicy{}; }}};
    // This empty list is the first answer, which makes the mention after it new.
    unrecorded.process({});
    mention(QStringLiteral("v1"), QStringLiteral("vera"));
    unrecorded.process(pendingMentionNotifications(db(), QStringLiteral("vera")));
    EXPECT_EQ(alerts.shown.size(), 1);
}

// Being absent from the first list is not enough to count as new: a mention created before that
// answer may simply have been synced late. It stays silent but still gets a receipt, while one
// created afterwards is shown.
TEST_F(MentionNotifierTest, MentionsMadeBeforeTheFirstAnswerAndSyncedLaterStaySilent)
{
    runOnce();
    TaskCommentMentionsCompanion old = TaskCommentMentionsCompanion::insert(QStringLiteral("old"), QStringLiteral("c1"),
                                                                            QStringLiteral("t1"), QStringLiteral("anna"));
    old.mentionedByUserId = QStringLiteral("boris");
    // Two days back, so clearly earlier than the run above.
    old.createdAt = QDateTime::currentDateTime().addDays(-2);
    db().insert(db().taskCommentMentions(), old);
    runOnce();
    EXPECT_TRUE(m_service.shown.isEmpty());
    EXPECT_TRUE(db().mentionDao().readReceipts().contains(QStringLiteral("old")));
    mention(QStringLiteral("new"), QStringLiteral("anna"));
    runOnce();
    EXPECT_EQ(m_service.shown.size(), 1);
}

// The silent first list belongs to a user, not to the notifier. Had the run for the first account
// counted for both, b1 and b2 would be announced right after the switch; only b3, which arrives
// after the new user's own first run, is.
TEST_F(MentionNotifierTest, AnotherAccountsOldMentionsStaySilentAfterASwitch)
{
    mention(QStringLiteral("m1"), QStringLiteral("anna"));
    runOnce();
    mention(QStringLiteral("b1"), QStringLiteral("vera"));
    mention(QStringLiteral("b2"), QStringLiteral("vera"));

    setCurrentUserId(QStringLiteral("vera"));
    runOnce();
    EXPECT_TRUE(m_service.shown.isEmpty());
    mention(QStringLiteral("b3"), QStringLiteral("vera"));
    runOnce();
    EXPECT_EQ(m_service.shown.size(), 1);
}

TEST_F(MentionNotifierTest, PreferencesDecideWhatIsShown)
{
    struct Case { const char* name; MentionAlertPolicy policy; QStringList shown; };
    // With previews off the notification still appears, but a general sentence takes the place of
    // the comment's text.
    const QString hidden = QStringLiteral("Вас упомянули: Отчёт | Откройте задачу, чтобы прочитать комментарий.");
    // The flags are set by position: app notifications, push, mentions, previews. Each case turns
    // off one of them.
    const Case cases[] = {
        {"previews off", {true, true, true, false}, {hidden}},
        {"mentions off", {true, true, false, true}, {}},
        {"push off", {true, false, true, true}, {}},
        {"app notifications off", {false, true, true, true}, {}},
    };
    // Makes the row ids differ from case to case, as the database and its receipts live through
    // the whole loop. Both rows of a case share a number, seed0 with m0, since it goes up only
    // after the second.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_service.shown.clear();
        m_policy = MentionAlertPolicy{};
        // Only in the first case is the seed the silent first list. In later ones it is shown as a
        // normal mention, which is why the recorded list is cleared again before the policy under
        // test is set.
        mention(QStringLiteral("seed%1").arg(round), QStringLiteral("anna"));
        runOnce();
        m_service.shown.clear();
        m_policy = c.policy;
        mention(QStringLiteral("m%1").arg(round++), QStringLiteral("anna"));
        runOnce();
        EXPECT_EQ(shownBodies(), c.shown);
        // Switched back on, what arrived meanwhile does not surface late.
        m_policy = MentionAlertPolicy{};
        // The list is not cleared before this run, so an unchanged result means that nothing was
        // added: a suppressed mention is handled for good and not merely put off.
        runOnce();
        EXPECT_EQ(shownBodies(), c.shown);
    }
}

TEST_F(MentionNotifierTest, OneFailingNotificationSilencesNoOtherAndIsTriedAgain)
{
    // Takes the silent first run, so that the three mentions below are all due.
    mention(QStringLiteral("seed"), QStringLiteral("anna"));
    runOnce();
    db().insert(db().tasks(), TasksCompanion::insert(QStringLiteral("t2"), QStringLiteral("План")));
    mention(QStringLiteral("m1"), QStringLiteral("anna"));
    mention(QStringLiteral("m2"), QStringLiteral("anna"), QStringLiteral("t2"));
    mention(QStringLiteral("m3"), QStringLiteral("anna"));
    // Makes the service fail for one task only, with the other two mentions belonging to t1.
    m_service.failMentionOf = QStringLiteral("t2");
    // The notifier works through the whole list before the failure gets out, so the assertions
    // after this line see both other notifications recorded.
    EXPECT_THROW(runOnce(), std::runtime_error) << "the failure still reaches the caller's guard";
    QStringList titles;
    for (const PendingAlert& alert : m_service.shown)
        titles << alert.title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Вас упомянули: Отчёт"), QStringLiteral("Вас упомянули: Отчёт")}));
    const QSet<QString> handled = db().mentionDao().readReceipts();
    EXPECT_TRUE(handled.contains(QStringLiteral("m1")) && handled.contains(QStringLiteral("m3")));
    EXPECT_FALSE(handled.contains(QStringLiteral("m2"))) << "no receipt for a notification never shown";

    m_service.failMentionOf.clear();
    m_service.shown.clear();
    // The first run delivers the failed mention and writes its receipt; the second shows that it
    // is not delivered twice.
    runOnce();
    runOnce();
    ASSERT_EQ(m_service.shown.size(), 1) << "the failed one is shown once on a later run, the others not again";
    EXPECT_EQ(m_service.shown.first().title, QStringLiteral("Вас упомянули: План"));
    EXPECT_TRUE(db().mentionDao().readReceipts().contains(QStringLiteral("m2")));
}

// Looks at the pending list itself, without the notifier. It joins mention rows with older
// activity log entries and has to leave out self-mentions, other people's mentions, unreadable
// entries and tasks that already have a mention row.
TEST_F(MentionNotifierTest, PendingItemsFromRowsAndTheOldLog)
{
    mention(QStringLiteral("mine"), QStringLiteral("anna"));
    TaskCommentMentionsCompanion self = TaskCommentMentionsCompanion::insert(QStringLiteral("self"), QStringLiteral("c1"),
                                                                             QStringLiteral("t1"), QStringLiteral("anna"));
    // Author and reader are the same user, so this row must not appear in the result.
    self.mentionedByUserId = QStringLiteral("anna");
    db().insert(db().taskCommentMentions(), self);
    db().insert(db().tasks(), TasksCompanion::insert(QStringLiteral("t2"), QStringLiteral("План")));
    const QString longBody = QString(200, QLatin1Char('x'));
    db().insert(db().taskComments(), TaskCommentsCompanion::insert(QStringLiteral("c2"), QStringLiteral("t2"), longBody));
    // Left without an author, and still expected in the list.
    TaskCommentMentionsCompanion onLong = TaskCommentMentionsCompanion::insert(QStringLiteral("long"), QStringLiteral("c2"),
                                                                               QStringLiteral("t2"), QStringLiteral("anna"));
    db().insert(db().taskCommentMentions(), onLong);

    // The payload goes in as raw text, so a broken one can be stored as well.
    auto logEntry = [this](const char* id, const QString& taskId, const char* payload) {
        ActivityLogCompanion row = ActivityLogCompanion::insert(QString::fromUtf8(id), QStringLiteral("comment_added"),
                                                                QString::fromUtf8(payload));
        row.taskId = taskId;
        row.userId = QStringLiteral("boris");
        db().insert(db().activityLog(), row);
    };
    db().insert(db().tasks(), TasksCompanion::insert(QStringLiteral("t3"), QStringLiteral("Старое")));
    // The blanks around the title and preview must be gone in the result, and the id comes back as
    // "legacy:a1", which keeps log entries apart from mention rows.
    logEntry("a1", QStringLiteral("t3"), R"({"mentions":["anna"],"title":" Старое ","preview":" Привет "})");
    logEntry("a2", QStringLiteral("t1"), R"({"mentions":["anna"]})"); // task has a modern mention
    // An unreadable payload is passed over without stopping the entries around it.
    logEntry("a3", QStringLiteral("t3"), "not json");
    logEntry("a4", QStringLiteral("t3"), R"({"mentions":["vera"]})");

    QStringList ids;
    QString longPreview;
    for (const PendingMentionNotification& item : pendingMentionNotifications(db(), QStringLiteral("anna"))) {
        ids << item.id;
        if (item.id == QStringLiteral("long"))
            longPreview = item.preview;
        // The time is compared with itself because the test sets none; the other fields are
        // checked for real.
        if (item.id == QStringLiteral("legacy:a1"))
            EXPECT_EQ(item, (PendingMentionNotification{item.id, QStringLiteral("t3"), QStringLiteral("Старое"),
                                                        QStringLiteral("Привет"), item.createdAt}));
    }
    // Sorted because the order of the list is not what is tested here.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("legacy:a1"), QStringLiteral("long"), QStringLiteral("mine")}));
    // A text of 200 characters is cut to 117 and gets an ellipsis, 118 in all.
    EXPECT_EQ(longPreview, QString(117, QLatin1Char('x')) + QStringLiteral("…"));
}

} // namespace
} // namespace korvane
