/*
 * Turns a sync state, a refresh outcome or a count of rejected changes into the Russian sentences
 * shown to the user. The detail and banner texts are each put together from a sentence on the
 * state and a sentence on the time since the last sync. Both time wordings share one calculation
 * and differ just in their word sets. The current moment is a parameter, so the same input gives
 * the same text.
 */
#include "features/sync/domain/sync_status_texts.h"

namespace korvane {

namespace {

struct RelativeWords
{
    // The first two are complete sentences; prefix is a beginning that ends in a space, since a
    // number follows it directly.
    const char* never;
    const char* justNow;
    const char* prefix;
};

constexpr RelativeWords kStatusWords{"Ещё не синхронизировано.", "Обновлено только что.", "Обновлено "};
constexpr RelativeWords kBannerWords{"Синхронизации ещё не было.", "Синхронизировано только что.", "Синхронизировано "};

QString relative(const RelativeWords& words, const std::optional<QDateTime>& lastSyncedAt, const QDateTime& now)
{
    if (!lastSyncedAt)
        return QString::fromUtf8(words.never);
    // Negative when the last sync lies after now, as with a clock set back; that also falls under
    // the one-minute limit and reads as just now.
    const qint64 seconds = lastSyncedAt->secsTo(now);
    // Whole minutes only from one minute on: "0 мин назад" would read as a glitch.
    if (seconds < 60)
        return QString::fromUtf8(words.justNow);
    // Each unit is cut down, not rounded: 90000 s gives 1500 min, 25 h and 1 day, which reads "1
    // дн назад."
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    const QString prefix = QString::fromUtf8(words.prefix);
    if (minutes < 60)
        return prefix + QString::number(minutes) + QStringLiteral(" мин назад.");
    // Tested before the hours text, so 23 h 59 min still reads "23 ч" and 24 h becomes "1 дн".
    if (hours > 23)
        return prefix + QString::number(days) + QStringLiteral(" дн назад.");
    return prefix + QString::number(hours) + QStringLiteral(" ч назад.");
}

// Each sentence ends in a space because syncDetailText() appends the relative time straight after
// it.
QString phaseSentence(const SyncState& state)
{
    switch (state.phase) {
    case SyncPhase::Offline:
        return QStringLiteral("Изменения сохранены на устройстве и уйдут на сервер при подключении. ");
    case SyncPhase::Error:
        // When upload and download both failed, the upload error is the one named: the user's own
        // changes are still waiting.
        return state.hasUploadError ? QStringLiteral("Локальные изменения пока не отправлены на сервер. ")
                                    : QStringLiteral("Не удалось получить данные с сервера. ");
    case SyncPhase::Connecting:
        return QStringLiteral("Устанавливаем соединение с сервером. ");
    case SyncPhase::Syncing:
        return QStringLiteral("Получаем изменения с сервера. ");
    case SyncPhase::Uploading:
        return QStringLiteral("Отправляем локальные изменения. ");
    case SyncPhase::Synced:
        return QStringLiteral("Все изменения сохранены на сервере. ");
    }
    // Reached just for a value outside the enumeration; the switch has no default, so compilers
    // can warn about an unhandled phase.
    return {};
}

} // namespace

QString syncPhaseLabel(const SyncState& state)
{
    switch (state.phase) {
    case SyncPhase::Offline:
        return QStringLiteral("Офлайн");
    case SyncPhase::Connecting:
        return QStringLiteral("Подключение");
    case SyncPhase::Syncing:
        return QStringLiteral("Синхронизация");
    case SyncPhase::Uploading:
        return QStringLiteral("Выгрузка изменений");
    case SyncPhase::Synced:
        return QStringLiteral("Синхронизировано");
    case SyncPhase::Error:
        return state.hasUploadError ? QStringLiteral("Ошибка выгрузки") : QStringLiteral("Ошибка синхронизации");
    }
    return {};
}

QString syncRelativeTime(const std::optional<QDateTime>& lastSyncedAt, const QDateTime& now)
{
    return relative(kStatusWords, lastSyncedAt, now);
}

QString syncBannerRelativeTime(const std::optional<QDateTime>& lastSyncedAt, const QDateTime& now)
{
    return relative(kBannerWords, lastSyncedAt, now);
}

QString syncDetailText(const SyncState& state, const QDateTime& now)
{
    return phaseSentence(state) + syncRelativeTime(state.lastSyncedAt, now);
}

QString syncBannerText(const SyncState& state, const QDateTime& now)
{
    // The phase isn't looked at: without an upload error the text speaks of a failed download, so
    // call this for error states.
    const QString sentence = state.hasUploadError
        ? QStringLiteral("Изменения ещё не отправлены - повторим автоматически. ")
        : QStringLiteral("Не удалось получить данные с сервера. ");
    return sentence + syncBannerRelativeTime(state.lastSyncedAt, now);
}

QString uploadDropText(int count)
{
    // Russian picks the noun form by the last digit, except that 11 to 14 take the general form.
    // So 21 gives "изменение", 3 gives "изменения", and 112, whose last two digits are 12, keeps
    // "изменений".
    const int lastTwo = count % 100;
    const int last = count % 10;
    QString word = QStringLiteral("изменений");
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1)
            word = QStringLiteral("изменение");
        else if (last >= 2 && last <= 4)
            word = QStringLiteral("изменения");
    }
    return QStringLiteral("Сервер отклонил %1 %2. Возможно, у вас нет прав на изменение этого проекта.")
        .arg(count)
        .arg(word);
}

QString manualSyncRefreshMessage(SyncRefreshOutcome outcome)
{
    switch (outcome) {
    case SyncRefreshOutcome::Reconnecting:
        return QStringLiteral("Обновляем синхронизацию…");
    case SyncRefreshOutcome::AlreadySynced:
        return QStringLiteral("Уже синхронизировано");
    case SyncRefreshOutcome::InProgress:
        return QStringLiteral("Синхронизация уже идёт");
    case SyncRefreshOutcome::Throttled:
        return QStringLiteral("Подождите пару секунд перед повтором");
    case SyncRefreshOutcome::Unavailable:
        return QStringLiteral("Войдите, чтобы синхронизировать");
    case SyncRefreshOutcome::Paused:
        return QStringLiteral("Синхронизация на паузе. Включите её в настройках");
    case SyncRefreshOutcome::Failed:
        return QStringLiteral("Не удалось обновить. Попробуйте позже");
    }
    return {};
}

} // namespace korvane
