#include "features/tasks/presentation/project_task_list.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A section header's controls say what they do, in the tooltip and to screen readers.
TEST(ProjectTaskHeaderTest, EachHeaderControlNamesWhatItDoes)
{
    const QRect row(0, 0, 400, ProjectTaskDelegate::kHeaderHeight);
    ProjectListRow header = ProjectListRow::header(QStringLiteral("s1"), QStringLiteral("s1"), QStringLiteral("Кухня"));
    header.draggable = true;
    header.hasMenu = true;
    const int middle = row.center().y();
    const QPoint onHandle(ProjectTaskDelegate::kHandleWidth / 2, middle);
    const QPoint onChevron(ProjectTaskDelegate::kHandleWidth + ProjectTaskDelegate::kChevronWidth / 2, middle);
    const QPoint onMenu(row.right() - ProjectTaskDelegate::kMenuWidth / 2, middle);
    const QPoint onTitle(row.center().x(), middle);
    struct Case
    {
        const char* name;
        bool collapsed;
        QPoint pos;
        QString hint;
    };
    const QList<Case> cases{
        {"handle", false, onHandle, QStringLiteral("Перетащить раздел")},
        {"chevron of an open group", false, onChevron, QStringLiteral("Свернуть раздел")},
        {"chevron of a closed group", true, onChevron, QStringLiteral("Развернуть раздел")},
        {"actions button", false, onMenu, QStringLiteral("Действия раздела")},
        {"title", false, onTitle, QString()},
    };
    ProjectTaskListModel model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        header.collapsed = c.collapsed;
        EXPECT_EQ(ProjectTaskDelegate::headerHint(row, header, c.pos), c.hint);
        model.setRows({header});
        EXPECT_EQ(model.data(model.index(0, 0), Qt::AccessibleDescriptionRole).toString(),
                  c.collapsed ? QStringLiteral("Развернуть раздел") : QStringLiteral("Свернуть раздел"));
    }

    // The group without a section has no handle and no menu.
    ProjectListRow loose = ProjectListRow::header(QStringLiteral("__no_section__"), std::nullopt, QStringLiteral("(Без раздела)"));
    EXPECT_EQ(ProjectTaskDelegate::headerHint(row, loose, onHandle), QStringLiteral("Свернуть раздел"));
    EXPECT_EQ(ProjectTaskDelegate::headerHint(row, loose, onMenu), QString());
}

} // namespace
} // namespace korvane
