/*
 * Tests how raw client status becomes the state shown to the user, and what a manual refresh
 * answers. The first part maps status flags to a phase by precedence. The second feeds raw phases
 * into StableSyncState on a clock the test advances, to check how long a phase must last before it
 * shows. The third calls SyncController with a time, pause flag, raw state and connector that the
 * test changes between calls.
 */
#include "database/sync/sync_client.h"
#include "database/sync/sync_connector.h"
#include "features/sync/application/stable_sync_state.h"
#include "features/sync/application/sync_controller.h"
#include "features/sync/domain/sync_state.h"
#include "support/database_fixture.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

SyncState state(SyncPhase phase)
{
    SyncState s;
    s.phase = phase;
    return s;
}

TEST(SyncStateTest, PhaseComesFromTheFirstRuleThatHolds)
{
    const QDateTime synced = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
    const std::optional<QString> error = QStringLiteral("boom");
    struct Case
    {
        const char* name;
        SyncStatus status;
        SyncPhase phase;
        bool uploadError;
        bool downloadError;
    };
    // The status values are, in order: connected, connecting, downloading, uploading, last sync
    // time, upload error, download error. Several cases set more than one flag to pin the
    // precedence: connected and uploading with an upload error gives Error, not Uploading.
    const QList<Case> cases{
        {"nothing", {}, SyncPhase::Offline, false, false},
        {"connected", {true, false, false, false, synced, {}, {}}, SyncPhase::Synced, false, false},
        {"connecting", {false, true, false, false, {}, {}, {}}, SyncPhase::Connecting, false, false},
        {"downloading", {true, false, true, false, {}, {}, {}}, SyncPhase::Syncing, false, false},
        {"uploading wins over downloading", {true, false, true, true, {}, {}, {}}, SyncPhase::Uploading, false, false},
        {"a download error outranks being connected", {true, false, false, false, {}, {}, error}, SyncPhase::Error, false, true},
        {"an upload error outranks uploading", {true, false, false, true, {}, error, {}}, SyncPhase::Error, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SyncState s = SyncState::from(c.status);
        EXPECT_EQ(s.phase, c.phase);
        EXPECT_EQ(s.hasUploadError, c.uploadError);
        EXPECT_EQ(s.hasDownloadError, c.downloadError);
        EXPECT_EQ(s.lastSyncedAt, c.status.lastSyncedAt);
    }
}

// A one-shot timer on a clock the test moves by hand.
class ManualTimer : public OneShotTimer
{
public:
    explicit ManualTimer(qint64* now)
        : m_now(now)
    {
    }
    void start(int delayMs, std::function<void()> callback) override
    {
        // The deadline is absolute: a delay of 8000 started at 3100 is due at 11100. Starting
        // again replaces the pending callback and its deadline.
        m_deadline = *m_now + delayMs;
        m_callback = std::move(callback);
    }
    void cancel() override { m_callback = nullptr; }
    void fireDue()
    {
        // The callback is taken out before it runs, so it may start the timer again without the
        // new callback being erased.
        if (m_callback && *m_now >= m_deadline)
            std::exchange(m_callback, nullptr)();
    }

private:
    // Points at the fixture's time, which is declared before the state object that owns this timer
    // and therefore outlives it.
    qint64* m_now;
    qint64 m_deadline = 0;
    std::function<void()> m_callback;
};

class StableSyncStateTest : public testing::Test
{
protected:
    StableSyncStateTest()
    {
        auto timer = std::make_unique<ManualTimer>(&now);
        // Ownership moves to the state object on the next line; this plain pointer is kept to fire
        // the timer and is valid as long as that object lives.
        clock = timer.get();
        stable = std::make_unique<StableSyncState>(state(SyncPhase::Synced), std::move(timer));
    }

    // Moves the clock in steps of 100 ms, sending `raw` at the given instants.
    void run(qint64 untilMs, const QList<std::pair<qint64, SyncPhase>>& raw, QList<SyncPhase>* shown = nullptr)
    {
        // Instants must ascend, lie on the 100 ms grid and not precede the current time. They are
        // matched by equality, so a missed one would also block those after it.
        auto next = raw.cbegin();
        for (; now <= untilMs; now += 100) {
            // A timer due at this instant fires before the raw state of the same instant is
            // delivered.
            clock->fireDue();
            while (next != raw.cend() && next->first == now) {
                stable->onRawState(state(next->second));
                ++next;
            }
            if (shown)
                shown->append(stable->value().phase);
        }
        // The loop ends one step too far, so this puts the time back on the last instant handled.
        // After run(2900) it is 2900, and the next run begins by visiting that instant again.
        now -= 100;
    }

    qint64 now = 0;
    ManualTimer* clock = nullptr;
    std::unique_ptr<StableSyncState> stable;
};

TEST_F(StableSyncStateTest, BusyShowsAfterThreeQuietSecondsTroubleAfterEightSyncedAtOnce)
{
    run(2900, {{0, SyncPhase::Uploading}});
    EXPECT_EQ(stable->value().phase, SyncPhase::Synced);
    run(3000, {});
    EXPECT_EQ(stable->value().phase, SyncPhase::Uploading);

    // Offline arrives at 3100, so the eight seconds end at 11100: at 10900 the old phase still
    // shows, at 11100 the new one does.
    run(10900, {{3000 + 100, SyncPhase::Offline}});
    EXPECT_EQ(stable->value().phase, SyncPhase::Uploading);
    run(11100, {});
    EXPECT_EQ(stable->value().phase, SyncPhase::Offline);

    run(11200, {{11200, SyncPhase::Synced}});
    EXPECT_EQ(stable->value().phase, SyncPhase::Synced) << "synced shows at once";
}

TEST_F(StableSyncStateTest, ShortBlipsNeverShow)
{
    QList<SyncPhase> shown;
    // Offline, then synced within 8 s.
    run(7000, {{0, SyncPhase::Offline}, {7000, SyncPhase::Synced}}, &shown);
    // Syncing every second for 10 s, then synced.
    QList<std::pair<qint64, SyncPhase>> busy;
    // Syncing comes at 8000, 9000 and so on up to 17000. Each repeat begins the three quiet
    // seconds anew, and Synced at 18000 comes before the last wait would end at 20000.
    for (qint64 t = 8000; t < 18000; t += 1000)
        busy.append({t, SyncPhase::Syncing});
    busy.append({18000, SyncPhase::Synced});
    run(30000, busy, &shown);
    EXPECT_FALSE(shown.contains(SyncPhase::Offline));
    EXPECT_FALSE(shown.contains(SyncPhase::Syncing));
}

TEST_F(StableSyncStateTest, OfflineShowsAtOnceWhileTheUserPausedSync)
{
    struct Case
    {
        const char* name;
        bool pauseFirst; // the pause is known before the client goes offline, or after
    };
    for (const Case& c : {Case{"paused, then offline", true}, Case{"offline, then paused", false}}) {
        SCOPED_TRACE(c.name);
        // Each case starts unpaused and synced, so the result of the previous one cannot carry
        // over.
        stable->setPaused(false);
        run(now + 100, {{now + 100, SyncPhase::Synced}});
        if (c.pauseFirst)
            stable->setPaused(true);
        stable->onRawState(state(SyncPhase::Offline));
        if (!c.pauseFirst)
            stable->setPaused(true);
        EXPECT_EQ(stable->value().phase, SyncPhase::Offline);
    }
    // Resumed: a short offline blip is smoothed away again.
    stable->setPaused(false);
    run(now + 100, {{now + 100, SyncPhase::Synced}});
    const qint64 start = now;
    // Offline begins at start + 100 and lasts 7800 ms here, just short of eight seconds.
    run(start + 7900, {{start + 100, SyncPhase::Offline}});
    EXPECT_EQ(stable->value().phase, SyncPhase::Synced);
}

// A connector that never signs in: enough to connect the client.
class NullConnector : public SyncConnector
{
public:
    QCoro::Task<std::optional<SyncCredentials>> fetchCredentials() override { co_return std::nullopt; }
    QCoro::Task<> uploadData(SyncDatabase&, std::stop_token) override { co_return; }
};

class SyncControllerTest : public test::DatabaseFixture
{
protected:
    // The dependencies read the fixture's fields when called, so a test can change the pause, raw
    // state, time or connector after the controller is built.
    SyncController make(SyncClient* syncClient)
    {
        SyncController::Dependencies deps;
        deps.client = syncClient;
        deps.connector = [this]() -> SyncConnector* { return connector; };
        deps.syncPaused = [this] { return paused; };
        deps.rawState = [this] { return raw; };
        deps.now = [this] { return QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC); };
        return SyncController(deps);
    }

    SyncClient client{sync()};
    NullConnector nullConnector;
    SyncConnector* connector = &nullConnector;
    bool paused = false;
    SyncState raw = state(SyncPhase::Offline);
    qint64 nowMs = 1'000'000;
};

TEST_F(SyncControllerTest, RefreshOutcomesInTheirOrder)
{
    EXPECT_EQ(make(nullptr).refresh(), SyncRefreshOutcome::Unavailable);

    SyncController controller = make(&client);
    // This attempt opens the 4 s window at 1,000,000 ms. The call 2 s later is throttled; after
    // another 2 s the window is over.
    EXPECT_EQ(controller.refresh(), SyncRefreshOutcome::Reconnecting);
    EXPECT_TRUE(client.isConnectRequested());
    nowMs += 2000;
    EXPECT_EQ(controller.refresh(), SyncRefreshOutcome::Throttled);
    paused = true;
    EXPECT_EQ(controller.refresh(), SyncRefreshOutcome::Paused) << "paused wins even inside the 4 s";
    paused = false;

    nowMs += 2000;
    raw = state(SyncPhase::Synced);
    // This answer and the next start no reconnect and open no window: the forced refresh below
    // succeeds at the same instant.
    EXPECT_EQ(controller.refresh(), SyncRefreshOutcome::AlreadySynced);
    raw = state(SyncPhase::Uploading);
    EXPECT_EQ(controller.refresh(), SyncRefreshOutcome::InProgress);
    raw = state(SyncPhase::Synced);
    EXPECT_EQ(controller.refresh(true), SyncRefreshOutcome::Reconnecting) << "force reconnects while synced";

    // Five seconds lead out of the window of the forced reconnect, so the missing connector is
    // what decides the outcome. One second later even a forced call is throttled.
    nowMs += 5000;
    connector = nullptr;
    EXPECT_EQ(controller.refresh(true), SyncRefreshOutcome::Failed);
    nowMs += 1000;
    EXPECT_EQ(controller.refresh(true), SyncRefreshOutcome::Throttled) << "a failed attempt still counts";
}

} // namespace
} // namespace korvane
