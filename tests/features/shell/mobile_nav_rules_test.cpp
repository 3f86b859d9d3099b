/*
 * Checks the rules that turn a path into a bottom-bar item and an add-button action, and those
 * that turn a bulk action's counts into a message. These are plain function calls without a widget
 * or database. The larger tests walk a table and put each row in a trace, so a failure names its
 * case.
 */
#include "features/shell/domain/bulk_outcome.h"
#include "features/shell/domain/mobile_nav_rules.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(MobileNavRulesTest, BottomBarHighlight)
{
    // The last two rows guard the segment boundary: "/upcomingx" merely begins like "/upcoming",
    // so it falls back to Today, as the unlisted "/mentions" does.
    const struct
    {
        const char* path;
        MobileNavItem item;
    } cases[] = {
        {"/today", MobileNavItem::Today},          {"/inbox", MobileNavItem::Today},
        {"/habits", MobileNavItem::Today},         {"/task/t1", MobileNavItem::Today},
        {"/upcoming", MobileNavItem::Upcoming},    {"/search", MobileNavItem::Search},
        {"/browse", MobileNavItem::Browse},        {"/projects/p1", MobileNavItem::Browse},
        {"/labels", MobileNavItem::Browse},        {"/settings/appearance", MobileNavItem::Browse},
        {"/archive", MobileNavItem::Browse},       {"/mentions", MobileNavItem::Today},
        {"/todayish", MobileNavItem::Today},       {"/upcomingx", MobileNavItem::Today},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(selectedMobileItem(QString::fromUtf8(c.path)), c.item);
    }
}

TEST(MobileNavRulesTest, AddButtonByPage)
{
    EXPECT_TRUE(isDetailRoute(QStringLiteral("/habits/new")));
    EXPECT_TRUE(isDetailRoute(QStringLiteral("/task/t1")));
    EXPECT_FALSE(isDetailRoute(QStringLiteral("/habits")));
    EXPECT_EQ(fabActionFor(QStringLiteral("/habits"), false), FabAction::NewHabit);
    EXPECT_EQ(fabActionFor(QStringLiteral("/upcoming"), false), FabAction::NewTaskOnSelectedDay);
    // On one and the same path the second argument alone decides between an event and a task.
    EXPECT_EQ(fabActionFor(QStringLiteral("/projects/p1"), true), FabAction::NewEvent);
    EXPECT_EQ(fabActionFor(QStringLiteral("/projects/p1"), false), FabAction::NewTask);
}

TEST(BulkOutcomeTest, SaysWhatReallyHappened)
{
    // A full success is worth a message only for Duplicate; Complete and Delete then give none.
    // With nothing done the text drops the counts: 0 done and 2 failed gives "Не удалось завершить
    // задачи".
    const struct
    {
        BulkAction action;
        int done;
        int failed;
        const char* message; // nullptr: none
    } cases[] = {
        {BulkAction::Duplicate, 2, 0, "Дублировано задач: 2"},
        {BulkAction::Duplicate, 1, 0, "Задача дублирована"},
        {BulkAction::Duplicate, 0, 1, "Не удалось дублировать"},
        {BulkAction::Duplicate, 2, 1, "Дублировано задач: 2, не удалось: 1"},
        {BulkAction::Complete, 3, 0, nullptr},
        {BulkAction::Complete, 2, 1, "Завершено задач: 2, не удалось: 1"},
        {BulkAction::Complete, 0, 2, "Не удалось завершить задачи"},
        {BulkAction::Delete, 1, 0, nullptr},
        {BulkAction::Delete, 1, 2, "Удалено задач: 1, не удалось: 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.done) + "/" + std::to_string(c.failed));
        const auto message = bulkOutcomeMessage(c.action, c.done, c.failed);
        if (c.message)
            EXPECT_EQ(message, QString::fromUtf8(c.message));
        else
            EXPECT_FALSE(message.has_value());
    }
}

} // namespace
} // namespace korvane
