#include "features/tasks/presentation/task_card_painter.h"

#include <gtest/gtest.h>

namespace korvane::test {

namespace {

TaskListRow taskRow(const QString& title, const QString& project)
{
    TaskEntry task;
    task.id = QStringLiteral("t");
    task.title = title;
    TaskListRow row = TaskListRow::forTask(task);
    row.projectName = project;
    return row;
}

const QString kLongTitle = QStringLiteral("Позвонить в поликлинику и записаться к терапевту на четверг");
const QString kLongProject = QStringLiteral("Маркетинговые исследования рынка");

} // namespace

// On a phone or in a board column a long title takes the row's width and the project
// badge goes under it, cut short only when its name is long; a short title keeps the
// badge beside it; wide rows keep the badge beside the title.
TEST(TaskCardLayoutTest, NarrowRowsGiveTheTitleTheWidthAndElideTheProject)
{
    const struct {
        const char* name;
        QString title;
        QString project;
        int width;
        bool compact;
        int maxTitleLines;
        bool projectWhole;
    } cases[] = {
        {"390 px window, row between list margins", kLongTitle, kLongProject, 358, true, 2, false},
        {"390 px, the full width", kLongTitle, kLongProject, 390, true, 2, false},
        {"390 px, short title and short project", QStringLiteral("Купить хлеб"), QStringLiteral("Дом"), 358, true, 1, true},
        {"390 px, long title and short project", kLongTitle, QStringLiteral("Дом"), 358, true, 2, true},
        {"390 px, short title beside a long project", QStringLiteral("Купить хлеб"), kLongProject, 358, true, 1, false},
        {"wide window", kLongTitle, QStringLiteral("Работа"), 900, false, 2, true},
        {"board column in a wide window", QStringLiteral("Ответить Марине по договору аренды"), QStringLiteral("Работа"),
         336, false, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TaskCardText text = TaskCardPainter::textAt(taskRow(c.title, c.project), c.width, c.compact);
        EXPECT_LE(text.titleLines.size(), c.maxTitleLines) << text.titleLines.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(text.titleLines.last().endsWith(QChar(0x2026))) << "the whole title shows";
        EXPECT_EQ(text.badgeText == c.project, c.projectWhole) << text.badgeText.toStdString();
        EXPECT_GE(text.badgeText.size(), 3) << "the badge still shows the start of the name";
        EXPECT_LE(text.badge.right(), c.width);
        const bool besideTitle = text.badge.top() < text.titleBottom;
        const bool narrow = c.compact || c.width < 600;
        EXPECT_EQ(besideTitle, !narrow || text.titleLines.size() == 1);
        // A desktop row keeps its delete button at the right.
        const int least = c.compact ? (c.width * 3) / 4 : (c.width * 2) / 3;
        if (!besideTitle)
            EXPECT_GE(text.titleWidth, least) << "the title has most of the row";
    }
}

} // namespace korvane::test
