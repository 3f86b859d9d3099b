/*
 * Checks the help sheet that lists the quick add syntax, first as data and then on screen. The
 * data test pins the group titles and the number of entries. The screen test opens the sheet in
 * windows of several sizes and checks whether it becomes a dialog or a sheet, whether its content
 * scrolls, and how a sheet answers to dragging.
 */
#include "features/quick_add/presentation/quick_add_syntax_sheet.h"
#include "shared/widgets/draggable_sheet_frame.h"
#include "shared/widgets/modal_layer.h"
#include "shared/widgets/modal_route.h"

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
        // Summed over the groups, so an entry may move between groups without changing the total.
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
    // 700 and 699 stand on either side of the width limit. The 420 pixel case shows that a short
    // window still gets a dialog if it is wide enough.
    const struct
    {
        int width;
        int height;
        ModalPresentation form;
        bool scrolls;
    } cases[] = {
        {700, 900, ModalPresentation::Dialog, false},
        {699, 900, ModalPresentation::Sheet, false},
        {1280, 420, ModalPresentation::Dialog, true},
        {390, 500, ModalPresentation::Sheet, true},
        {390, 844, ModalPresentation::Sheet, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // A new window for each case, so findChild cannot return a layer left from the one before.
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
        if (c.scrolls)
            EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
        if (c.form == ModalPresentation::Sheet) {
            // Opens at 0.7 of the height and is dragged between 0.4 and 0.92.
            auto* frame = layer->findChild<DraggableSheetFrame*>();
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(layer->panel()->height(), qRound(c.height * 0.7));
            // Negative values drag upwards. A whole window height is more than the sheet can grow,
            // so it stops at its limit: in a 900 pixel window it goes from 630 to 828.
            frame->dragBy(-c.height);
            EXPECT_EQ(layer->panel()->height(), qRound(c.height * 0.92));
            frame->dragBy(0.6 * c.height);
            // 0.92 less 0.6 is 0.32. The size may go below 0.4 during the drag; closing waits for
            // the release.
            EXPECT_NEAR(frame->size(), 0.32, 1e-9);
            frame->release(0);
            QApplication::processEvents();
            EXPECT_TRUE(layer->findChild<ModalRoute*>()->isClosed()) << "dragged under 0.4 it closes";
        }
    }
}

} // namespace
} // namespace korvane
