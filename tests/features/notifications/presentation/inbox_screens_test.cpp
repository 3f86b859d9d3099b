#include "features/mentions/presentation/mentions_screen.h"
#include "features/notifications/presentation/notification_center_screen.h"
#include "shared/backend/current_user.h"
#include "shared/widgets/app_button.h"
#include "support/provider_fixture.h"

#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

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

    void mention(const QString& id, const QString& taskId, int day, bool read)
    {
        TaskCommentMentionsCompanion row = TaskCommentMentionsCompanion::insert(id, QStringLiteral("c1"), taskId,
                                                                                QStringLiteral("anna"));
        row.createdAt = QDateTime(QDate(2026, 3, day), QTime(10, 0));
        if (read)
            row.readAt = QDateTime(QDate(2026, 3, 20), QTime(10, 0));
        db().insert(db().taskCommentMentions(), row);
    }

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

    static QStringList texts(QWidget& screen, const QString& objectName)
    {
        QStringList found;
        for (QLabel* label : screen.findChildren<QLabel*>(objectName))
            if (!label->isHidden())
                found << label->text();
        return found;
    }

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
    rows << row("r1", 1, true) << row("u1", 2, false) << row("r2", 9, true) << row("u3", 8, false) << row("u2", 5, false);
    QStringList order;
    for (const MentionInboxRow& r : MentionsScreen::sorted(rows))
        order << r.mention.id;
    EXPECT_EQ(order, (QStringList{"u3", "u2", "u1", "r2", "r1"}));
}

TEST_F(InboxScreensTest, MentionsHeaderFollowsTheUnreadCount)
{
    mention(QStringLiteral("m1"), QStringLiteral("t1"), 3, false);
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
    EXPECT_TRUE(texts(screen, QStringLiteral("unreadPill")).isEmpty());
    EXPECT_FALSE(button(screen, QStringLiteral("Прочитать всё"))->isVisible());
}

TEST_F(InboxScreensTest, NotificationCentreGroupsAndRoutes)
{
    notification(QStringLiteral("n1"), false, QStringLiteral("t1"), QStringLiteral("p1"));
    notification(QStringLiteral("n2"), false, QString(), QStringLiteral("p1"));
    notification(QStringLiteral("n3"), true, std::nullopt, std::nullopt);
    NotificationCenterScreen screen(scope());
    screen.resize(800, 600);
    screen.show();
    settle();
    EXPECT_EQ(texts(screen, QStringLiteral("notificationGroupHeader")),
              (QStringList{QStringLiteral("Новые · 2"), QStringLiteral("Ранее · 1")}));
    EXPECT_TRUE(button(screen, QStringLiteral("Прочитать все"))->isVisible());

    QSignalSpy navigation(&screen, &NotificationCenterScreen::navigationRequested);
    NotificationEntry n2 = *db().selectOne(db().notifications(), QStringLiteral("WHERE id = 'n2'"), {});
    screen.openEntry(n2);
    NotificationEntry n3 = *db().selectOne(db().notifications(), QStringLiteral("WHERE id = 'n3'"), {});
    screen.openEntry(n3); // nowhere to go: only marked read
    settle();
    ASSERT_EQ(navigation.count(), 1);
    EXPECT_EQ(navigation.at(0).at(0).toString(), QStringLiteral("/projects/p1"));
    EXPECT_EQ(texts(screen, QStringLiteral("notificationGroupHeader")),
              (QStringList{QStringLiteral("Новые · 1"), QStringLiteral("Ранее · 2")}));

    screen.removeEntry(QStringLiteral("n1"));
    settle();
    EXPECT_EQ(texts(screen, QStringLiteral("notificationGroupHeader")), QStringList{QStringLiteral("Ранее · 2")});
    EXPECT_FALSE(button(screen, QStringLiteral("Прочитать все"))->isVisible());
}

} // namespace
