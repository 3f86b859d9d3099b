#include "features/quick_add/presentation/quick_add_syntax_sheet.h"
#include "shared/widgets/modal_layer.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(QuickAddSyntaxSheet, ListsSevenGroupsInOrder)
{
    QStringList titles;
    int entries = 0;
    for (const SyntaxGroup& group : quickAddSyntaxGroups()) {
        titles.append(group.title);
        entries += int(group.entries.size());
    }
    EXPECT_EQ(titles, QStringList({QStringLiteral("Проект и раздел"), QStringLiteral("Метки и приоритет"),
                                   QStringLiteral("Срок"), QStringLiteral("Время"),
                                   QStringLiteral("Дедлайн и напоминание"), QStringLiteral("Повторы"),
                                   QStringLiteral("Исполнитель")}));
    EXPECT_EQ(entries, 21);
}

TEST(QuickAddSyntaxSheet, IsADialogFrom700PixelsAndScrollsWhenTheWindowIsShort)
{
    const struct
    {
        int width;
        int height;
        ModalPresentation form;
    } cases[] = {
        {700, 900, ModalPresentation::Dialog},
        {699, 900, ModalPresentation::Sheet},
        {1280, 420, ModalPresentation::Dialog},
        {390, 500, ModalPresentation::Sheet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        QWidget window;
        window.resize(c.width, c.height);
        window.show();
        showQuickAddSyntaxSheet(&window);
        QApplication::processEvents();
        auto* layer = window.findChild<ModalLayer*>();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->presentation(), c.form);
        auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("quickAddSyntaxScroll"));
        ASSERT_NE(scroll, nullptr);
        EXPECT_LE(scroll->window()->height(), c.height);
        if (c.height <= 500)
            EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    }
}

} // namespace
} // namespace korvane
