/*
 * Checks when snack messages appear, replace each other and close, using a fake clock instead of
 * real waiting. AppSnack shows a bar in the fixture's window, timers.advance() moves time forward,
 * and liveSnacks() tells which bars are still up. A bar that is closing can remain a child of the
 * window, so closing bars are filtered out of the count.
 */
#include "shared/theme/theme_fixture.h"
#include "shared/widgets/app_snack.h"
#include "support/fake_timer_source.h"
#include "shared/widgets/snack_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace korvane {
namespace {

class AppSnackTest : public test::KitWindowFixture
{
protected:
    // Delivers pending deletions first, then skips bars that are already closing, so the result
    // holds only messages still in force.
    QList<SnackBar*> liveSnacks()
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<SnackBar*> live;
        for (SnackBar* snack : window.findChildren<SnackBar*>()) {
            if (!snack->isClosing())
                live.append(snack);
        }
        return live;
    }

    test::FakeTimerSource timers;
};

TEST_F(AppSnackTest, NewMessageReplacesTheShownOneAtOnce)
{
    AppSnack::show(&window, QStringLiteral("Первое"));
    AppSnack::show(&window, QStringLiteral("Второе"));
    const auto snacks = liveSnacks();
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks.first()->text(), QStringLiteral("Второе"));
    EXPECT_EQ(AppSnack::current(&window), snacks.first());
    // The first one's timers are gone with it: nothing closes the second early.
    timers.advance(1199);
    // No time passes between the two calls, so both bars would share a deadline. 1199 ms is one
    // short of the 1200 ms timeout of a plain message without motion.
    EXPECT_EQ(liveSnacks().size(), 1);
}

TEST_F(AppSnackTest, CloseTimes)
{
    struct Case
    {
        const char* name;
        bool withAction;
        std::optional<qint64> duration;
        bool reduced;
        // The last millisecond at which the bar must still be up; closedBy is the moment by which
        // it must be closing or gone.
        qint64 stillShownAt;
        qint64 closedBy;
    };
    const Case cases[] = {
        // Plain: the host's timeout after the 250 ms entrance, capped by the timer at 1500.
        {"plain", false, std::nullopt, false, 1449, 1450},
        {"plain reduced", false, std::nullopt, true, 1199, 1200},
        {"action 8 s", true, 8000, true, 8299, 8300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the bar is shown because the entrance adds to its lifetime: 250 + 1200 gives
        // 1450 with motion, and 1200 without.
        AppMotion::setReducedOverride(c.reduced);
        std::optional<SnackAction> action;
        if (c.withAction)
            action = SnackAction {QStringLiteral("Открыть"), [] {}};
        AppSnack::show(&window, QStringLiteral("Сообщение"), action, c.duration);
        timers.advance(c.stillShownAt);
        EXPECT_EQ(liveSnacks().size(), 1);
        // Advances only the difference, 1 ms in these cases, so the close is pinned to the exact
        // millisecond.
        timers.advance(c.closedBy - c.stillShownAt);
        EXPECT_TRUE(liveSnacks().isEmpty());
        // Clears bars that are still closing, so they cannot leak into the next case.
        for (SnackBar* snack : window.findChildren<SnackBar*>())
            snack->removeNow();
    }
}

TEST_F(AppSnackTest, UndoOffersCancelAndRunsTheCallbackOnce)
{
    int undone = 0;
    AppSnack::undo(&window, QStringLiteral("Задача выполнена"), [&undone] { ++undone; });
    SnackBar* snack = AppSnack::current(&window);
    ASSERT_TRUE(snack);
    ASSERT_TRUE(snack->actionButton());
    EXPECT_EQ(snack->actionButton()->text(), QStringLiteral("Отменить"));
    // Just inside the two seconds an undo message stays open, so the late press must still count.
    timers.advance(1900);
    QTest::mouseClick(snack->actionButton(), Qt::LeftButton);
    // The bar is already closing but its button still exists; this second press must not run the
    // callback again.
    QTest::mouseClick(snack->actionButton(), Qt::LeftButton);
    EXPECT_EQ(undone, 1);
    EXPECT_TRUE(liveSnacks().isEmpty());
}

TEST_F(AppSnackTest, UndoWithoutPressClosesTwoSecondsAfterTheCall)
{
    int undone = 0;
    AppSnack::undo(&window, QStringLiteral("Задача удалена"), [&undone] { ++undone; });
    timers.advance(1999);
    EXPECT_EQ(liveSnacks().size(), 1);
    timers.advance(1);
    EXPECT_TRUE(liveSnacks().isEmpty());
    // Closing by timeout must not count as an undo.
    EXPECT_EQ(undone, 0);
}

TEST_F(AppSnackTest, OneDayMessageWithActionStaysUntilReplaced)
{
    AppSnack::show(&window, QStringLiteral("Нет сети"), SnackAction {QStringLiteral("Повторить"), [] {}},
                   AppSnack::kOneDayMs);
    // Even ten times the given duration does not close a one-day message that has an action; only
    // the next message does.
    timers.advance(10 * AppSnack::kOneDayMs);
    EXPECT_EQ(liveSnacks().size(), 1);
    AppSnack::show(&window, QStringLiteral("Готово"));
    ASSERT_EQ(liveSnacks().size(), 1);
    EXPECT_EQ(liveSnacks().first()->text(), QStringLiteral("Готово"));
}

} // namespace
} // namespace korvane
