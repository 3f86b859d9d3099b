/*
 * Drives the three sync widgets, the status pill, the status view and the mobile banner, with
 * hand-built states and checks the Russian texts and visibility they produce. Ages in those texts
 * are measured against one fixed instant, handed over through setClock. Refreshes go to a counting
 * stub, so no sync client is involved. The banner tests also move a fake timer source by hand to
 * reach the end of its four seconds.
 */
#include "features/sync/application/manual_sync_refresh.h"
#include "features/sync/presentation/mobile_sync_banner.h"
#include "features/sync/presentation/sync_status_pill.h"
#include "features/sync/presentation/sync_status_view.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/snack_bar.h"

#include "support/fake_timer_source.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace korvane {
namespace {

const QDateTime kNow(QDate(2026, 5, 12), QTime(10, 0), Qt::UTC);

// The sync time is counted back from kNow: 120 seconds gives 09:58, which the banner shows as "2
// мин назад". Without an age lastSyncedAt stays unset.
SyncState stateOf(SyncPhase phase, bool uploadError = false, std::optional<qint64> syncedSecondsAgo = std::nullopt)
{
    SyncState state;
    state.phase = phase;
    state.hasUploadError = uploadError;
    if (syncedSecondsAgo)
        state.lastSyncedAt = kNow.addSecs(-*syncedSecondsAgo);
    return state;
}

class CountingRefresher : public SyncRefresher
{
public:
    SyncRefreshOutcome refresh() override
    {
        ++calls;
        // The outcome is fixed so that a click on the pill has one predictable snack text to
        // check.
        return SyncRefreshOutcome::Throttled;
    }
    int calls = 0;
};

TEST(SyncStatusPillTest, ShowsLabelDetailAndRefreshesOnClick)
{
    // Declared before the window, so it outlives the pill, which the window deletes as its child.
    CountingRefresher refresher;
    QWidget window;
    auto* pill = new SyncStatusPill(refresher, &window);
    pill->setClock([] { return kNow; });
    pill->setState(stateOf(SyncPhase::Synced, false, 30));
    EXPECT_EQ(pill->label(), QStringLiteral("Синхронизировано"));
    EXPECT_EQ(pill->toolTip(), QStringLiteral("Синхронизировано\nВсе изменения сохранены на сервере. Обновлено только "
                                              "что.\nНажмите, чтобы обновить"));
    pill->click();
    EXPECT_EQ(refresher.calls, 1);
    ASSERT_NE(AppSnack::current(&window), nullptr);
    EXPECT_EQ(AppSnack::current(&window)->text(), QStringLiteral("Подождите пару секунд перед повтором"));
}

TEST(SyncStatusViewTest, DropRowAppearsOnlyForRefusedChanges)
{
    CountingRefresher refresher;
    SyncStatusView view(refresher);
    view.setClock([] { return kNow; });
    // 3 * 3600 seconds puts the last sync at 07:00, hence "3 ч назад" below.
    view.setState(stateOf(SyncPhase::Error, true, 3 * 3600));
    EXPECT_EQ(view.labelText(), QStringLiteral("Ошибка выгрузки"));
    EXPECT_EQ(view.detailText(), QStringLiteral("Локальные изменения пока не отправлены на сервер. Обновлено 3 ч назад."));
    EXPECT_TRUE(view.dropText().isEmpty());
    // 22 takes the Russian form "изменения", as 2 does, so this number also checks the plural
    // rule.
    view.setDropCount(22);
    EXPECT_EQ(view.dropText(), QStringLiteral("Сервер отклонил 22 изменения. Возможно, у вас нет прав на изменение этого проекта."));
    view.setDropCount(0);
    EXPECT_TRUE(view.dropText().isEmpty());
    view.findChild<QToolButton*>(QStringLiteral("syncRefreshButton"))->click();
    EXPECT_EQ(refresher.calls, 1);
}

TEST(MobileSyncBannerTest, ShowsEachEntryIntoErrorForFourSeconds)
{
    test::FakeTimerSource clock;
    CountingRefresher refresher;
    MobileSyncBanner banner(refresher);
    banner.setClock([] { return kNow; });
    banner.setState(stateOf(SyncPhase::Synced));
    EXPECT_FALSE(banner.isShowing());

    banner.setState(stateOf(SyncPhase::Error, true, 120));
    EXPECT_TRUE(banner.isShowing());
    EXPECT_EQ(banner.bannerText(), QStringLiteral("Изменения ещё не отправлены - повторим автоматически. Синхронизировано 2 мин назад."));
    // Three of the four seconds pass before the second error state. That state changes the text
    // but must not restart the time, so one more second hides the banner.
    clock.advance(3000);
    banner.setState(stateOf(SyncPhase::Error, false, 120)); // still the same error period
    EXPECT_TRUE(banner.isShowing());
    EXPECT_EQ(banner.bannerText(), QStringLiteral("Не удалось получить данные с сервера. Синхронизировано 2 мин назад."));
    clock.advance(1000);
    EXPECT_FALSE(banner.isShowing());

    // Leaving the error phase ends the period, so the next error shows the banner again.
    banner.setState(stateOf(SyncPhase::Synced));
    banner.setState(stateOf(SyncPhase::Error));
    EXPECT_TRUE(banner.isShowing());
    banner.setState(stateOf(SyncPhase::Synced)); // recovery hides at once
    EXPECT_FALSE(banner.isShowing());
    // Runs past the four seconds of the period that was cut short: its end must not bring the
    // banner back.
    clock.advance(5000);
    EXPECT_FALSE(banner.isShowing());
}

TEST(MobileSyncBannerTest, AnErrorPresentAtCreationFlashes)
{
    test::FakeTimerSource clock;
    CountingRefresher refresher;
    MobileSyncBanner banner(refresher);
    // No calmer state comes first, so the very first state handed over has to count as an entry
    // into error.
    banner.setState(stateOf(SyncPhase::Error));
    EXPECT_TRUE(banner.isShowing());
    clock.advance(4000);
    EXPECT_FALSE(banner.isShowing());
}

} // namespace
} // namespace korvane
