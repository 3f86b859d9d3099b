#include "shared/widgets/popup_menu.h"

#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A live update that rebuilds the window while a menu of it is open must neither
// crash nor hand the dead owner a choice.
TEST(PopupMenuTest, AnOwnerDestroyedWhileTheMenuIsOpenGetsNoChoice)
{
    auto* owner = new QWidget;
    owner->show();
    QMenu menu;
    QAction* entry = menu.addAction(QStringLiteral("Входящие"));
    menu.setActiveAction(entry);
    QTimer::singleShot(50, [owner] { delete owner; });
    EXPECT_EQ(execPopupMenu(menu, owner, QPoint(10, 10)), nullptr);
}

TEST(PopupMenuTest, AChoiceReachesALiveOwner)
{
    QWidget owner;
    owner.show();
    QMenu menu;
    QAction* entry = menu.addAction(QStringLiteral("Работа"));
    QTimer::singleShot(50, &menu, [&menu, entry] {
        menu.setActiveAction(entry);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    EXPECT_EQ(execPopupMenu(menu, &owner, QPoint(10, 10)), entry);
}

} // namespace
} // namespace korvane
