/*
 * Exercises NotificationDao on inbox entries, per-user preferences and delivery receipts. Entries
 * are inserted directly with addEntry, so a test can give them any owner and state; the DAO is
 * then called and the result is read from the raw row or from a live query after
 * test::drainEvents. Inbox, unread count and markAllRead take the user from the shared signed-in
 * id, which is set before each test and cleared after it. The last tests have two claimers compete
 * for one receipt key, once through a trigger and once through two databases on the same file.
 */
#include "database/daos/notification_dao.h"
#include "database/query_connection.h"
#include "shared/backend/current_user.h"
#include "features/sync/domain/power_sync_schema.h"
#include "support/database_fixture.h"
#include "support/test_values.h"

#include <QSet>

namespace korvane {
namespace {

using test::kLongAgo;

const QString kMe = QStringLiteral("me");
const QString kOther = QStringLiteral("someone-else");

class NotificationDaoTest : public test::DatabaseFixture
{
protected:
    void SetUp() override { setCurrentUserId(kMe); }
    void TearDown() override { setCurrentUserId(std::nullopt); }

    NotificationDao& dao() { return db().notificationDao(); }

    // The defaults describe a live, unread entry of the signed-in user, so a test names only what
    // differs. Designated initializers need this to stay an aggregate, and the fields must be
    // named in declaration order.
    struct Entry
    {
        QString id;
        std::optional<QString> userId = kMe;
        QDateTime createdAt = kLongAgo;
        std::optional<QDateTime> readAt {};
        std::optional<QDateTime> archivedAt {};
        std::optional<QDateTime> deletedAt {};
    };

    void addEntry(const Entry& entry)
    {
        // The id is passed as the third argument as well, so each row has its own value there.
        NotificationsCompanion row =
            NotificationsCompanion::insert(QStringLiteral("mention"), QStringLiteral("Вас упомянули"), entry.id);
        row.id = entry.id;
        row.userId = entry.userId;
        row.createdAt = entry.createdAt;
        row.readAt = entry.readAt;
        row.archivedAt = entry.archivedAt;
        row.deletedAt = entry.deletedAt;
        db().insert(db().notifications(), row);
    }

    NotificationEntry stored(const QString& id)
    {
        // value() throws when the id is unknown, so a mistyped id fails the test instead of
        // yielding an empty entry.
        return db().selectOne(db().notifications(), QStringLiteral("WHERE id = ?1"), {id}).value();
    }

    QStringList inboxIds()
    {
        // Each call opens a new live query and drains events before reading it, so the ids reflect
        // the table at that moment and keep the DAO's order.
        const auto inbox = dao().watchInbox();
        test::drainEvents();
        QStringList ids;
        for (const NotificationEntry& entry : inbox->value().value())
            ids << entry.id;
        return ids;
    }

    qint64 unreadCount()
    {
        const auto count = dao().watchUnreadCount();
        test::drainEvents();
        return count->value().value();
    }
};

TEST_F(NotificationDaoTest, InboxAndCountCoverTheSignedInUsersLiveUnarchivedEntries)
{
    struct Case
    {
        Entry entry;
        bool inInbox;
        bool counted;
    };
    const QDateTime read = kLongAgo.addDays(1);
    // Each case differs from the default entry in one field. Only the read entry separates the two
    // results: it is shown but not counted, which leaves an expected count of 1.
    const QList<Case> cases{
        {{.id = QStringLiteral("unread")}, true, true},
        {{.id = QStringLiteral("read"), .readAt = read}, true, false},
        {{.id = QStringLiteral("archived"), .archivedAt = read}, false, false},
        {{.id = QStringLiteral("removed"), .deletedAt = read}, false, false},
        {{.id = QStringLiteral("another user's"), .userId = kOther}, false, false},
        {{.id = QStringLiteral("nobody's"), .userId = std::nullopt}, false, false},
    };
    QSet<QString> expectedInbox;
    qint64 expectedCount = 0;
    for (const Case& c : cases) {
        addEntry(c.entry);
        if (c.inInbox)
            expectedInbox.insert(c.entry.id);
        expectedCount += c.counted ? 1 : 0;
    }

    const QStringList inbox = inboxIds();
    // All entries share one creation time, so their order is not determined and they are compared
    // as sets.
    EXPECT_EQ(QSet<QString>(inbox.cbegin(), inbox.cend()), expectedInbox);
    EXPECT_EQ(unreadCount(), expectedCount);
}

TEST_F(NotificationDaoTest, InboxShowsTheHundredNewestWhileTheCountSeesAll)
{
    for (int i = 0; i < 150; ++i)
        addEntry({.id = QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0')), .createdAt = kLongAgo.addSecs(i * 60)});
    // Newer than all 150 others, which span less than three hours. If the limit were applied
    // before the user filter, this entry would use up a place and only 99 would remain.
    addEntry({.id = QStringLiteral("newest, someone else's"), .userId = kOther, .createdAt = kLongAgo.addDays(1)});

    const QStringList inbox = inboxIds();
    ASSERT_EQ(inbox.size(), NotificationDao::kInboxLimit);
    // Entry i is created i minutes after the first, so the hundred newest run from n149 down to
    // n050.
    EXPECT_EQ(inbox.first(), QStringLiteral("n149"));
    EXPECT_EQ(inbox.last(), QStringLiteral("n050"));
    EXPECT_EQ(unreadCount(), 150);
}

TEST_F(NotificationDaoTest, NobodySignedInSeesNothingAndMarksNothing)
{
    addEntry({.id = QStringLiteral("mine")});
    addEntry({.id = QStringLiteral("nobody's"), .userId = std::nullopt});
    // Signing out comes after the inserts, because SetUp has already signed in. The entry without
    // a user must not match the missing id, as it would if two absent values counted as equal.
    setCurrentUserId(std::nullopt);

    EXPECT_TRUE(inboxIds().isEmpty());
    EXPECT_EQ(unreadCount(), 0);
    dao().markAllRead();
    EXPECT_FALSE(stored(QStringLiteral("mine")).readAt);
    EXPECT_FALSE(stored(QStringLiteral("nobody's")).readAt);
}

TEST_F(NotificationDaoTest, MarkAllReadStampsOnlyTheUsersUnreadEntriesArchivedOnesToo)
{
    const QDateTime earlier = kLongAgo.addDays(1);
    addEntry({.id = QStringLiteral("unread")});
    addEntry({.id = QStringLiteral("archived"), .archivedAt = earlier});
    addEntry({.id = QStringLiteral("removed"), .deletedAt = earlier});
    addEntry({.id = QStringLiteral("read before"), .readAt = earlier});
    addEntry({.id = QStringLiteral("someone else's"), .userId = kOther});

    dao().markAllRead();

    // One call writes one instant to all the rows it touches, so this stamp can be compared with
    // the other rows exactly.
    const QDateTime stamp = stored(QStringLiteral("unread")).readAt.value();
    EXPECT_GT(stamp, earlier);
    EXPECT_EQ(stored(QStringLiteral("archived")).readAt, stamp);
    // Archived and deleted entries are stamped too, although the unread count does not include
    // them.
    EXPECT_EQ(stored(QStringLiteral("removed")).readAt, stamp);
    EXPECT_EQ(stored(QStringLiteral("read before")).readAt, earlier);
    EXPECT_FALSE(stored(QStringLiteral("someone else's")).readAt);
    EXPECT_EQ(unreadCount(), 0);
}

TEST_F(NotificationDaoTest, MarkReadReplacesAnEarlierStampAndRemoveKeepsTheRow)
{
    addEntry({.id = QStringLiteral("read"), .readAt = kLongAgo.addDays(1)});
    addEntry({.id = QStringLiteral("unread")});
    const auto count = dao().watchUnreadCount();
    test::drainEvents();
    EXPECT_EQ(count->value().value(), 1);

    // Unlike markAllRead, which skips entries already read, this overwrites the earlier stamp.
    dao().markRead(QStringLiteral("read"));
    EXPECT_GT(stored(QStringLiteral("read")).readAt.value(), kLongAgo.addDays(1));

    dao().remove(QStringLiteral("unread"));
    test::drainEvents();
    EXPECT_EQ(count->value().value(), 0);
    // The row is still found by its id: removing only sets deletedAt, and that takes it out of
    // both the count and the inbox.
    EXPECT_TRUE(stored(QStringLiteral("unread")).deletedAt);
    EXPECT_EQ(inboxIds(), QStringList{QStringLiteral("read")});

    // Unknown ids are ignored; an exception from either call would fail the test.
    dao().markRead(QStringLiteral("missing"));
    dao().remove(QStringLiteral("missing"));
}

TEST_F(NotificationDaoTest, SavePrefsCreatesWithDefaultsThenWritesOnlyPresentFlags)
{
    const auto prefs = dao().watchPrefs(kMe);
    test::drainEvents();
    // Having data that is itself empty means the query has answered and found no row, which
    // differs from not having answered yet.
    ASSERT_TRUE(prefs->value().hasData());
    EXPECT_FALSE(prefs->value().value());

    // Only mentions is given. The other flags stay absent, so the new row takes its defaults for
    // them, which are all true.
    NotificationPrefFlags noMentions;
    noMentions.mentions = false;
    dao().savePrefs(kMe, noMentions);
    test::drainEvents();
    ASSERT_TRUE(prefs->value().value());
    const NotificationPrefEntry created = *prefs->value().value();
    EXPECT_EQ(created.id, kMe);
    EXPECT_FALSE(created.mentions);
    EXPECT_TRUE(created.pushEnabled && created.assignments && created.comments && created.membership && created.showPreview);
    EXPECT_EQ(created.mutedProjectIds, QStringLiteral("[]"));

    NotificationPrefFlags noComments;
    noComments.comments = false;
    // mentions is absent this time and must stay false; filling absent flags with defaults on an
    // update would turn it back on.
    dao().savePrefs(kMe, noComments);
    const NotificationPrefEntry updated = dao().prefsFor(kMe).value();
    EXPECT_FALSE(updated.comments);
    EXPECT_FALSE(updated.mentions);
    EXPECT_TRUE(updated.pushEnabled && updated.assignments && updated.membership && updated.showPreview);

    EXPECT_FALSE(dao().prefsFor(kOther));
    // The row's id is the user id, so the second save updated the first row instead of adding
    // another.
    EXPECT_EQ(db().select(db().notificationPrefs()).size(), 1);
}

TEST_F(NotificationDaoTest, DeliveryIsClaimedOncePerKey)
{
    EXPECT_TRUE(dao().claimDelivery(QStringLiteral("mention:1")));
    EXPECT_FALSE(dao().claimDelivery(QStringLiteral("mention:1")));
    EXPECT_TRUE(dao().claimDelivery(QStringLiteral("mention:2")));
    const auto receipt = db().selectOne(db().notificationReceipts(), QStringLiteral("WHERE dedupe_key = ?1"),
                                        {QStringLiteral("mention:1")});
    ASSERT_TRUE(receipt);
    // Less-or-equal, because the claim and this reading may fall within the same millisecond.
    EXPECT_LE(receipt->notifiedAt, QDateTime::currentDateTime());
    // Receipts never leave the device.
    EXPECT_FALSE(sync().nextCrudBatch());
}

TEST_F(NotificationDaoTest, ClaimLosesToAReceiptStoredRightBeforeItsInsert)
{
    // Another claimer (another window on the same file) gets in between any
    // look-up and the insert: the trigger stores the receipt at that very moment.
    db().customStatement(QStringLiteral("CREATE TEMP TRIGGER claimed_elsewhere BEFORE INSERT ON notification_receipts "
                                        "BEGIN INSERT OR IGNORE INTO notification_receipts (dedupe_key, notified_at) "
                                        "VALUES (NEW.dedupe_key, 0); END"));

    // By the time the DAO's own insert takes effect the key is already there, so it adds no row.
    // An earlier look-up would have found the key free; the answer has to come from the outcome of
    // the insert.
    EXPECT_FALSE(dao().claimDelivery(QStringLiteral("mention:1")));
    EXPECT_EQ(db().select(db().notificationReceipts()).size(), 1);
}

TEST_F(NotificationDaoTest, TwoWindowsOnOneFileClaimAKeyOnlyOnce)
{
    // Declared before the windows so that it is destroyed after them, once both have closed their
    // databases.
    test::TempDatabaseDir dir;
    struct Window
    {
        explicit Window(const QString& path)
            : sync(SyncDatabase::open(path, powerSyncSchema()))
            , connection(*sync)
            , database(connection)
        {
        }
        // Members are built in this order and destroyed in reverse. The connection uses the sync
        // database and the database uses the connection, so reordering them would break both
        // construction and teardown.
        std::unique_ptr<SyncDatabase> sync;
        QueryConnection connection;
        KorvaneDatabase database;
    };
    Window first(dir.path());
    Window second(dir.path());

    NotificationDao& firstDao = first.database.notificationDao();
    NotificationDao& secondDao = second.database.notificationDao();
    // Each window gets to be first once, so neither depends on having opened the file earlier.
    // Every round needs a new key, because the previous one is already taken.
    for (bool firstGoesFirst : {true, false}) {
        SCOPED_TRACE(firstGoesFirst);
        const QString key = firstGoesFirst ? QStringLiteral("a") : QStringLiteral("b");
        NotificationDao& earlier = firstGoesFirst ? firstDao : secondDao;
        NotificationDao& later = firstGoesFirst ? secondDao : firstDao;
        EXPECT_TRUE(earlier.claimDelivery(key));
        // The second window must see the receipt the first one wrote through its own connection to
        // the file.
        EXPECT_FALSE(later.claimDelivery(key));
        EXPECT_FALSE(earlier.claimDelivery(key));
    }
}

} // namespace
} // namespace korvane
