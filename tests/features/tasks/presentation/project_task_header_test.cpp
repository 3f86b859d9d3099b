#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_row.h"
#include "features/tasks/presentation/task_list_sections.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A section header's controls say what they do in their tooltips, and the header
// tells screen readers what its collapse control does.
TEST(ProjectTaskHeaderTest, EachHeaderControlNamesWhatItDoes)
{
    const QRect row(0, 0, 400, TaskListSections::kHeaderHeight);
    TaskListRow header;
    header.kind = TaskListRow::Kind::Header;
    header.editHeading().section = TaskListSection{QStringLiteral("s1"), false, true, true};
    const int middle = row.center().y();
    const QPoint onHandle(TaskListSections::kHandleWidth / 2, middle);
    const QPoint onChevron(TaskListSections::kHandleWidth + TaskListSections::kChevronWidth / 2, middle);
    const QPoint onMenu(row.right() - TaskListSections::kMenuWidth / 2, middle);
    const QPoint onTitle(row.center().x(), middle);
    const struct
    {
        const char* name;
        bool collapsed;
        QPoint pos;
        QString hint;
    } cases[] = {
        {"handle", false, onHandle, QStringLiteral("Перетащить раздел")},
        {"chevron of an open group", false, onChevron, QStringLiteral("Свернуть раздел")},
        {"chevron of a closed group", true, onChevron, QStringLiteral("Развернуть раздел")},
        {"actions button", false, onMenu, QStringLiteral("Действия раздела")},
        {"title", false, onTitle, QString()},
    };
    TaskListModel model;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        header.editHeading().section->collapsed = c.collapsed;
        EXPECT_EQ(TaskListSections::headerHint(row, header, c.pos), c.hint);
        // Screen readers hear what the header's collapse control does.
        model.setRows({header});
        EXPECT_EQ(model.data(model.index(0), Qt::AccessibleDescriptionRole).toString(),
                  c.collapsed ? QStringLiteral("Развернуть раздел") : QStringLiteral("Свернуть раздел"));
    }

    // The group without a section has no handle and no menu.
    TaskListRow loose = header;
    loose.editHeading().section = TaskListSection{std::nullopt, false, false, false};
    EXPECT_EQ(TaskListSections::headerHint(row, loose, onHandle), QStringLiteral("Свернуть раздел"));
    EXPECT_EQ(TaskListSections::headerHint(row, loose, onMenu), QString());
}

} // namespace
} // namespace korvane
