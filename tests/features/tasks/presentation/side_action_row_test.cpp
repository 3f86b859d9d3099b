#include "features/tasks/presentation/side_rows.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

namespace korvane::test {

// A row taps for a press and release on it, and only then: not for a release whose
// press began elsewhere, nor one let go outside, nor while it is read-only.
TEST(SideActionRowTest, TapsOnlyForAPressAndReleaseOnTheRow)
{
    const struct {
        const char* name;
        bool pressOnRow;
        bool releaseOnRow;
        bool readOnly;
        int taps;
    } cases[] = {
        {"press and release on the row", true, true, false, 1},
        {"release only", false, true, false, 0},
        {"let go outside", true, false, false, 0},
        {"read-only", true, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(320, 200);
        auto* column = new QVBoxLayout(&window);
        auto* row = new SideActionRow(AppIcon::Bell, &window);
        row->setText(QStringLiteral("Добавить напоминание"), false);
        row->setReadOnly(c.readOnly);
        column->addWidget(row);
        column->addStretch();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        int taps = 0;
        QObject::connect(row, &SideActionRow::tapped, [&] { ++taps; });
        const QPoint onRow = row->mapTo(&window, row->rect().center());
        const QPoint outside(onRow.x(), window.height() - 10);
        QWindow* handle = window.windowHandle();
        if (c.pressOnRow) {
            QTest::mousePress(handle, Qt::LeftButton, {}, onRow);
            QTest::mouseRelease(handle, Qt::LeftButton, {}, c.releaseOnRow ? onRow : outside);
        } else {
            // The press went to a dialog that closed before the release.
            const QPointF at = row->rect().center();
            QMouseEvent release(QEvent::MouseButtonRelease, at, row->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(row, &release);
        }
        EXPECT_EQ(taps, c.taps);
    }
}

} // namespace korvane::test
