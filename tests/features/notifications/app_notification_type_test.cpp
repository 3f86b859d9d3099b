/*
 * Checks how a notification's type text from the wire becomes an enum value and a label, and which
 * page a notification opens. Both mappings have a defined outcome for input they don't know: the
 * Unknown type with a general label, or no route.
 */
#include "features/notifications/domain/app_notification_type.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(AppNotificationTypeTest, ParsesExactWireTextsOnly)
{
    struct Case { const char* wire; AppNotificationType type; const char* label; };
    // Matching is exact, so a capital letter or camel case gives Unknown. Added and removed
    // members share one label, so a label can't be turned back into its type.
    const Case cases[] = {
        {"mention", AppNotificationType::Mention, "Упоминание"},
        {"assigned", AppNotificationType::Assigned, "Назначение"},
        {"comment", AppNotificationType::Comment, "Комментарий"},
        {"member_added", AppNotificationType::MemberAdded, "Проект"},
        {"role_changed", AppNotificationType::RoleChanged, "Роль"},
        {"member_removed", AppNotificationType::MemberRemoved, "Проект"},
        {"pinned_info", AppNotificationType::PinnedInfo, "Важное"},
        {"Mention", AppNotificationType::Unknown, "Событие"},
        {"", AppNotificationType::Unknown, "Событие"},
        {"memberAdded", AppNotificationType::Unknown, "Событие"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        const AppNotificationType type = parseAppNotificationType(QString::fromUtf8(c.wire));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(appNotificationLabel(type), QString::fromUtf8(c.label));
    }
}

TEST(AppNotificationTypeTest, RoutesToTheTaskThenTheProject)
{
    struct Case { std::optional<QString> project; std::optional<QString> task; std::optional<QString> route; };
    // The task wins when both ids are present. An empty id counts the same as a missing one;
    // otherwise the second row would lead to /task/ with nothing behind it.
    const Case cases[] = {
        {QStringLiteral("p1"), QStringLiteral("t1"), QStringLiteral("/task/t1")},
        {QStringLiteral("p1"), QString(), QStringLiteral("/projects/p1")},
        {QStringLiteral("p1"), std::nullopt, QStringLiteral("/projects/p1")},
        {QString(), QString(), std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(notificationRoute(c.project, c.task), c.route);
}

} // namespace
} // namespace korvane
