/*
 * Drives the mentions and notification centre screens against a seeded database and checks what
 * they display. Rows are written straight to the tables, settle lets the screen catch up, and the
 * widgets are then looked up by object name, text or accessible name. The later tests hold on to a
 * widget while rows change around it, to prove that live updates reuse existing widgets instead of
 * rebuilding the list. The current user has to be anna, because the helpers file their rows under
 * that id.
 */
#include "features/mentions/presentation/mentions_screen.h"
#include "features/notifications/presentation/notification_center_screen.h"
#include "shared/backend/current_user.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "support/provider_fixture.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Seeds one task, t1, with one comment, c1, that the mention helper attaches its rows to. The
// signed-in user is cleared on the way out because it outlives the fixture.
class InboxScreensTest : public ProviderFixture
{
protected:
    InboxScreensTest()
    {
        setCurrentUserId(QStringLiteral("anna"));
        db().insert(db().tasks(), TasksCompanion::insert(QStringLiteral("t1"), QStringLiteral("Отчёт")));
        db().insert(db().taskComments(), TaskCommentsCompanion::insert(QStringLiteral("c1"), QStringLiteral("t1"),
                                                                       QStringLiteral("@Анна глянь")));
    }
    ~InboxScreensTest() override { setCurrentUserId(std::nullopt); }

    // The day is a day of March 2026 and decides the sort position. The read time is fixed at 20
    // March, later than the creation days used here.
    void mention(const QString& id, const QString& taskId, int day, bool read)
    {
        TaskCommentMentionsCompanion row = TaskCommentMentionsCompanion::insert(id, QStringLiteral("c1"), taskId,
                                                                                QStringLiteral("anna"));
        row.createdAt = QDateTime(QDate(2026, 3, day), QTime(10, 0));
        if (read)
            row.readAt = QDateTime(QDate(2026, 3, 20), QTime(10, 0));
        db().insert(db().taskCommentMentions(), row);
    }

    // The two target ids are optional on purpose: which of them are filled decides where opening
    // the entry leads.
    void notification(const QString& id, bool read, std::optional<QString> taskId, std::optional<QString> projectId)
    {
        NotificationsCompanion row = NotificationsCompanion::insert(QStringLiteral("assigned"), QStringLiteral("Вам назначили задачу"), id);
        row.id = id;
        row.userId = QStringLiteral("anna");
        row.taskId = taskId;
        row.projectId = projectId;
        if (read)
            row.readAt = QDateTime::currentDateTime();
        db().insert(db().notifications(), row);
    }

    // Skips labels that were explicitly hidden, so a pill or header that is kept but hidden counts
    // as gone. isHidden is used rather than isVisible, so the result does not depend on whether
    // the parents are shown.
    static QStringList texts(QWidget& screen, const QString& objectName)
    {
        QStringList found;
        for (QLabel* label : screen.findChildren<QLabel*>(objectName))
            if (!label->isHidden())
                found << label->text();
        return found;
    }

    // Returns the first exact match even when it is hidden, and null when there is none. Callers
    // therefore check isVisible themselves.
    static AppButton* button(QWidget& screen, const QString& text)
    {
        for (AppButton* candidate : screen.findChildren<AppButton*>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }
};

TEST_F(InboxScreensTest, MentionsSortUnreadFirstNewestFirst)
{
    QList<MentionInboxRow> rows;
    const auto row = [](const char* id, int day, bool read) {
        MentionInboxRow r;
        r.mention.id = QString::fromUtf8(id);
        r.mention.createdAt = QDateTime(QDate(2026, 3, day), QTime(10, 0));
        if (read)
            r.mention.readAt = r.mention.createdAt;
        return r;
    };
    // The input is shuffled, and r2 (day 9) is newer than every unread row, so sorting by date
    // alone would put it first.
    rows << row("r1", 1, true) << row("u1", 2, false) << row("r2", 9, true) << row("u3", 8, false) << row("u2", 5, false);
    QStringList order;
    for (const MentionInboxRow& r : MentionsScreen::sorted(rows))
        order << r.mention.id;
    // Unread days 8, 5, 2 come first, then read days 9, 1.
    EXPECT_EQ(order, (QStringList{"u3", "u2", "u1", "r2", "r1"}));
}

TEST_F(InboxScreensTest, MentionsHeaderFollowsTheUnreadCount)
{
    mention(QStringLiteral("m1"), QStringLiteral("t1"), 3, false);
    // A mention whose task is missing must not upset the screen. As it is read, the pill counts
    // only m1.
    mention(QStringLiteral("m2"), QStringLiteral("gone"), 4, true); // task not on the device
    MentionsScreen screen(scope());
    screen.resize(800, 600);
    screen.show();
    settle();
    EXPECT_EQ(texts(screen, QStringLiteral("unreadPill")), QStringList{QStringLiteral("1")});
    ASSERT_TRUE(button(screen, QStringLiteral("Прочитать всё")));
    EXPECT_TRUE(button(screen, QStringLiteral("Прочитать всё"))->isVisible());

    button(screen, QStringLiteral("Прочитать всё"))->click();
    settle();
    // Marking everything read removes the pill and hides the button, since no unread mention is
    // left.
    EXPECT_TRUE(texts(screen, QStringLiteral("unreadPill")).isEmpty());
    EXPECT_FALSE(button(screen, QStringLiteral("Прочитать всё"))->isVisible());
}

TEST_F(InboxScreensTest, NotificationCentreGroupsAndRoutes)
{
    notification(QStringLiteral("n1"), false, QStringLiteral("t1"), QStringLiteral("p1"));
    // QString() makes an optional that holds an empty id, unlike nullopt. Such an entry must fall
    // through to its project, as the route checked below shows.
    notification(QStringLiteral("n2"), false, QString(), QStringLiteral("p1"));
    notification(QStringLiteral("n3"), true, std::nullopt, std::nullopt);
    NotificationCenterScreen screen(scope());
    screen.resize(800, 600);
    screen.show();
    settle();
    // n1 and n2 are unread, n3 is read, which gives the counts 2 and 1.
    EXPECT_EQ(texts(screen, QStringLiteral("notificationGroupHeader")),
              (QStringList{QStringLiteral("Новые · 2"), QStringLiteral("Ранее · 1")}));
    EXPECT_TRUE(button(screen, QStringLiteral("Прочитать все"))->isVisible());

    QSignalSpy navigation(&screen, &NotificationCenterScreen::navigationRequested);
    NotificationEntry n2 = *db().selectOne(db().notifications(), QStringLiteral("WHERE id = 'n2'"), {});
    // Opening an entry also marks it read, so n2 moves to the earlier group and the counts turn
    // from 2 and 1 into 1 and 2.
    screen.openEntry(n2);
    NotificationEntry n3 = *db().selectOne(db().notifications(), QStringLiteral("WHERE id = 'n3'"), {});
    screen.openEntry(n3); // nowhere to go: only marked read
    settle();
    // Two entries were opened but only n2 had a target, so exactly one navigation is expected.
    ASSERT_EQ(navigation.count(), 1);
    EXPECT_EQ(navigation.at(0).at(0).toString(), QStringLiteral("/projects/p1"));
    EXPECT_EQ(texts(screen, QStringLiteral("notificationGroupHeader")),
              (QStringList{QStringLiteral("Новые · 1"), QStringLiteral("Ранее · 2")}));

    // n1 was the last unread entry. With it gone the new group loses its header and the mark-all
    // button hides.
    screen.removeEntry(QStringLiteral("n1"));
    settle();
    EXPECT_EQ(texts(screen, QStringLiteral("notificationGroupHeader")), QStringList{QStringLiteral("Ранее · 2")});
    EXPECT_FALSE(button(screen, QStringLiteral("Прочитать все"))->isVisible());
}

// New and gone mentions around a tile leave it in place: its button keeps the focus.
TEST_F(InboxScreensTest, AMentionTileKeepsItsFocusThroughLiveChanges)
{
    mention(QStringLiteral("m1"), QStringLiteral("t1"), 3, false);
    mention(QStringLiteral("m2"), QStringLiteral("t1"), 2, true);
    MentionsScreen screen(scope());
    screen.resize(800, 600);
    screen.show();
    screen.activateWindow();
    // A widget reports focus only while its window is active, so the focus checks below depend on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    settle();
    // Collects the mark-as-read buttons that are not hidden. A read mention shows none, so the
    // size of the list equals the number of unread tiles.
    const auto markButtons = [&] {
        QList<AppIconButton*> found;
        for (AppIconButton* button : screen.findChildren<AppIconButton*>()) {
            if (button->accessibleName() == QStringLiteral("Отметить прочитанным") && !button->isHidden())
                found << button;
        }
        return found;
    };
    ASSERT_EQ(markButtons().size(), 1);
    // A QPointer turns null when its object is deleted, which is how a rebuilt tile would be
    // noticed.
    QPointer<AppIconButton> held = markButtons().first();
    QPointer<QWidget> tile = held->parentWidget();
    held->setFocus();
    ASSERT_TRUE(held->hasFocus());

    struct Change
    {
        const char* name;
        std::function<void()> apply;
        int unreadButtons;
    };
    // The expected counts build on each other: m1 alone gives 1, the unread m3 makes it 2,
    // deleting the read m2 leaves 2, and reading m3 brings it back to 1. The order of the steps
    // therefore matters. m3 is also newer than m1, so it sorts in ahead of the held tile.
    const QList<Change> changes{
        {"a newer mention", [&] { mention(QStringLiteral("m3"), QStringLiteral("t1"), 9, false); }, 2},
        {"a read one gone",
         [&] { db().deleteWhere(db().taskCommentMentions(), QStringLiteral("id = ?1"), {QStringLiteral("m2")}); }, 2},
        {"the newer one read",
         [&] {
             TaskCommentMentionsCompanion read;
             read.readAt = QDateTime(QDate(2026, 3, 20), QTime(10, 0));
             db().update(db().taskCommentMentions(), read, QStringLiteral("id = ?1"), {QStringLiteral("m3")});
         },
         1},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        settle();
        // These must be hard assertions, because the lines after them dereference both pointers.
        ASSERT_FALSE(held.isNull());
        ASSERT_FALSE(tile.isNull());
        EXPECT_TRUE(held->hasFocus());
        EXPECT_FALSE(tile->isHidden());
        EXPECT_EQ(markButtons().size(), change.unreadButtons);
    }
    EXPECT_EQ(texts(screen, QStringLiteral("unreadPill")), QStringList{QStringLiteral("1")});

    // m3 is already read and m2 deleted, so reading m1 leaves no unread mention, and both the
    // buttons and the pill disappear.
    held->click(); // its own mention read: the tile shows it
    settle();
    EXPECT_TRUE(markButtons().isEmpty());
    EXPECT_TRUE(texts(screen, QStringLiteral("unreadPill")).isEmpty());
}

// A row under the pointer's press stays through a live change, and the click that
// began before it still opens the row's target; the group counts follow in place.
TEST_F(InboxScreensTest, ANotificationRowHeldByThePointerSurvivesLiveChanges)
{
    notification(QStringLiteral("n1"), false, QStringLiteral("t1"), QStringLiteral("p1"));
    notification(QStringLiteral("n2"), true, std::nullopt, std::nullopt);
    NotificationCenterScreen screen(scope());
    screen.resize(800, 600);
    screen.show();
    settle();
    // Finds a row by the entry id stored as a property on the widget, ignoring hidden rows. Null
    // means that the entry is not on display.
    const auto rowOf = [&](const QString& id) -> QWidget* {
        for (QWidget* row : screen.findChildren<QWidget*>(QStringLiteral("notificationRow"))) {
            if (row->property("entryId").toString() == id && !row->isHidden())
                return row;
        }
        return nullptr;
    };
    QPointer<QWidget> held = rowOf(QStringLiteral("n1"));
    ASSERT_TRUE(held);
    const auto headers = screen.findChildren<QLabel*>(QStringLiteral("notificationGroupHeader"));
    // value(0) yields null for an empty list instead of failing. The non-null assertion further
    // down covers that case too.
    QPointer<QLabel> newHeader = headers.value(0);
    QSignalSpy navigation(&screen, &NotificationCenterScreen::navigationRequested);
    // Only the press is sent here. The release follows after the database changes, so the click
    // spans a live update.
    QTest::mousePress(held, Qt::LeftButton, {}, held->rect().center());

    // One unread row is added and the only read one removed, so the new group grows to 2 and the
    // earlier group empties.
    notification(QStringLiteral("n3"), false, std::nullopt, QStringLiteral("p2"));
    db().deleteWhere(db().notifications(), QStringLiteral("id = ?1"), {QStringLiteral("n2")});
    settle();
    ASSERT_FALSE(held.isNull());
    // Compares widget identity, not just content: a fresh row for n1 would lose the press in
    // progress.
    EXPECT_EQ(rowOf(QStringLiteral("n1")), held.data());
    EXPECT_TRUE(rowOf(QStringLiteral("n3")));
    EXPECT_FALSE(rowOf(QStringLiteral("n2")));
    ASSERT_FALSE(newHeader.isNull());
    EXPECT_EQ(newHeader->text(), QStringLiteral("Новые · 2"));
    EXPECT_EQ(texts(screen, QStringLiteral("notificationGroupHeader")), QStringList{QStringLiteral("Новые · 2")});

    // Completes the click on the same widget. It must navigate once and also store n1 as read.
    QTest::mouseRelease(held, Qt::LeftButton, {}, held->rect().center());
    settle();
    ASSERT_EQ(navigation.count(), 1);
    EXPECT_TRUE(db().selectOne(db().notifications(), QStringLiteral("WHERE id = 'n1'"), {})->readAt.has_value());
}

} // namespace
