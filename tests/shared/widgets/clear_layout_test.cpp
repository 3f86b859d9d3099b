#include "shared/widgets/clear_layout.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A button whose own click rebuilds the list it sits in, then reads itself: the
// pattern of filter tiles and check rows.
TEST(ClearLayoutTest, AWidgetMayRebuildItsOwnListFromItsHandler)
{
    QWidget list;
    auto* layout = new QVBoxLayout(&list);
    auto* nested = new QHBoxLayout;
    auto* inNested = new QPushButton(QStringLiteral("вложенная"));
    nested->addWidget(inNested);
    layout->addLayout(nested);
    auto* button = new QPushButton(QStringLiteral("Дом"));
    layout->addWidget(button);
    QPointer<QPushButton> watched = button;
    QPointer<QPushButton> watchedNested = inNested;
    QString textAfterRebuild;
    QObject::connect(button, &QPushButton::clicked, &list, [&] {
        clearLayout(layout);
        textAfterRebuild = button->text();
    });

    button->click();

    EXPECT_EQ(textAfterRebuild, QStringLiteral("Дом"));
    EXPECT_EQ(layout->count(), 0);
    EXPECT_TRUE(button->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(watchedNested.isNull());
}

} // namespace
} // namespace korvane
