/*
 * Pins the exact Russian wording the user sees about synchronisation, as fixed tables of input and
 * expected text. One group feeds a last-sync time and a fixed current time to the relative-time
 * functions, the next builds sync states by phase and checks label, detail and banner, and another
 * checks the plural form in the dropped-changes text. The last group runs a manual refresh against
 * a scripted refresher and expects one message per outcome.
 */
#include "features/sync/application/manual_sync_refresh.h"
#include "features/sync/domain/sync_status_texts.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Both sides of every age are computed from this one UTC instant, so the results depend neither on
// the clock nor on the machine's time zone.
const QDateTime kNow(QDate(2026, 5, 12), QTime(10, 0), Qt::UTC);

TEST(SyncStatusTextsTest, RelativeTimesByAge)
{
    struct Case
    {
        // Empty means never synced; a negative value puts the last sync after the current time.
        std::optional<qint64> secondsAgo;
        const char* status;
        const char* banner;
    };
    // The rows sit on the edges between units, and each unit rounds down: 59 s is still "just now"
    // and 60 s is 1 minute, 23 h 59 min stays 23 hours, and 50 h is 2 days.
    const Case cases[] = {
        {std::nullopt, "Ещё не синхронизировано.", "Синхронизации ещё не было."},
        {-30, "Обновлено только что.", "Синхронизировано только что."}, // clock skew
        {0, "Обновлено только что.", "Синхронизировано только что."},
        {44, "Обновлено только что.", "Синхронизировано только что."},
        {59, "Обновлено только что.", "Синхронизировано только что."}, // never "0 мин"
        {60, "Обновлено 1 мин назад.", "Синхронизировано 1 мин назад."},
        {59 * 60, "Обновлено 59 мин назад.", "Синхронизировано 59 мин назад."},
        {60 * 60, "Обновлено 1 ч назад.", "Синхронизировано 1 ч назад."},
        {23 * 3600 + 59 * 60, "Обновлено 23 ч назад.", "Синхронизировано 23 ч назад."},
        {24 * 3600, "Обновлено 1 дн назад.", "Синхронизировано 1 дн назад."},
        {50 * 3600, "Обновлено 2 дн назад.", "Синхронизировано 2 дн назад."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        std::optional<QDateTime> last;
        if (c.secondsAgo)
            last = kNow.addSecs(-*c.secondsAgo);
        EXPECT_EQ(syncRelativeTime(last, kNow), QString::fromUtf8(c.status));
        EXPECT_EQ(syncBannerRelativeTime(last, kNow), QString::fromUtf8(c.banner));
    }
}

TEST(SyncStatusTextsTest, LabelsAndDetailsByPhase)
{
    struct Case
    {
        SyncPhase phase;
        bool uploadError;
        const char* label;
        const char* detail;
    };
    // Each detail ends in a space because the relative time is appended straight after it. The two
    // Error rows differ only in the upload flag, which selects both label and detail.
    const Case cases[] = {
        {SyncPhase::Offline, false, "Офлайн", "Изменения сохранены на устройстве и уйдут на сервер при подключении. "},
        {SyncPhase::Connecting, false, "Подключение", "Устанавливаем соединение с сервером. "},
        {SyncPhase::Syncing, false, "Синхронизация", "Получаем изменения с сервера. "},
        {SyncPhase::Uploading, false, "Выгрузка изменений", "Отправляем локальные изменения. "},
        {SyncPhase::Synced, false, "Синхронизировано", "Все изменения сохранены на сервере. "},
        {SyncPhase::Error, true, "Ошибка выгрузки", "Локальные изменения пока не отправлены на сервер. "},
        {SyncPhase::Error, false, "Ошибка синхронизации", "Не удалось получить данные с сервера. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The last sync time stays unset, so every detail must end with the "not synced yet"
        // sentence.
        SyncState state;
        state.phase = c.phase;
        state.hasUploadError = c.uploadError;
        EXPECT_EQ(syncPhaseLabel(state), QString::fromUtf8(c.label));
        EXPECT_EQ(syncDetailText(state, kNow), QString::fromUtf8(c.detail) + QStringLiteral("Ещё не синхронизировано."));
    }
    // 120 seconds back gives the "2 мин" at the end of the banner.
    SyncState uploadTrouble;
    uploadTrouble.phase = SyncPhase::Error;
    uploadTrouble.hasUploadError = true;
    uploadTrouble.lastSyncedAt = kNow.addSecs(-120);
    EXPECT_EQ(syncBannerText(uploadTrouble, kNow),
              QStringLiteral("Изменения ещё не отправлены - повторим автоматически. Синхронизировано 2 мин назад."));
}

TEST(SyncStatusTextsTest, DropCountFollowsRussianPlurals)
{
    // The last two digits decide before the last one: 11, 12, 111 and 114 take the form of 5,
    // although 21 and 22 follow 1 and 3. 104 ends in 04, so it takes the form of 3.
    const std::pair<int, const char*> cases[] = {
        {1, "изменение"}, {3, "изменения"}, {5, "изменений"}, {11, "изменений"}, {12, "изменений"},
        {21, "изменение"}, {22, "изменения"}, {111, "изменений"}, {114, "изменений"}, {104, "изменения"},
    };
    for (const auto& [count, word] : cases) {
        SCOPED_TRACE(count);
        EXPECT_EQ(uploadDropText(count), QStringLiteral("Сервер отклонил %1 %2. Возможно, у вас нет прав на изменение этого проекта.")
                                             .arg(count)
                                             .arg(QString::fromUtf8(word)));
    }
}

// Returns the outcome it was built with and counts the calls, so the message can be tested without
// a connection.
class ScriptedRefresher : public SyncRefresher
{
public:
    explicit ScriptedRefresher(SyncRefreshOutcome outcome)
        : m_outcome(outcome)
    {
    }
    SyncRefreshOutcome refresh() override
    {
        ++calls;
        return m_outcome;
    }
    int calls = 0;

private:
    SyncRefreshOutcome m_outcome;
};

TEST(ManualSyncRefreshTest, OneMessagePerOutcome)
{
    const std::pair<SyncRefreshOutcome, const char*> cases[] = {
        {SyncRefreshOutcome::Reconnecting, "Обновляем синхронизацию…"},
        {SyncRefreshOutcome::AlreadySynced, "Уже синхронизировано"},
        {SyncRefreshOutcome::InProgress, "Синхронизация уже идёт"},
        {SyncRefreshOutcome::Throttled, "Подождите пару секунд перед повтором"},
        {SyncRefreshOutcome::Unavailable, "Войдите, чтобы синхронизировать"},
        {SyncRefreshOutcome::Paused, "Синхронизация на паузе. Включите её в настройках"},
        {SyncRefreshOutcome::Failed, "Не удалось обновить. Попробуйте позже"},
    };
    for (const auto& [outcome, message] : cases) {
        SCOPED_TRACE(message);
        ScriptedRefresher refresher(outcome);
        EXPECT_EQ(runManualSyncRefresh(refresher), QString::fromUtf8(message));
        // A manual refresh asks the refresher once and does not retry, even after Failed or
        // Throttled.
        EXPECT_EQ(refresher.calls, 1);
    }
}

} // namespace
} // namespace korvane
