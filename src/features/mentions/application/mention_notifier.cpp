#include "features/mentions/application/mention_notifier.h"

#include "database/daos/mention_dao.h"
#include "database/daos/notification_dao.h"
#include "database/korvane_database.h"
#include "features/mentions/application/pending_mention_notifications.h"
#include "features/notifications/application/notification_service.h"
#include "shared/util/best_effort.h"
#include "features/notifications/application/notification_service_provider.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/application/settings_repository.h"
#include "shared/backend/current_user.h"
#include "database/database_providers.h"

#include <exception>

namespace korvane {

namespace {

const QString kPrimedKeyPrefix = QStringLiteral("mentions-primed:");

QStringList idsOf(const QList<PendingMentionNotification>& items)
{
    QStringList ids;
    for (const PendingMentionNotification& item : items)
        ids.append(item.id);
    return ids;
}

} // namespace

void MentionNotifier::process(const QList<PendingMentionNotification>& items)
{
    if (m_busy)
        return;
    const std::optional<QString> userId = m_context.currentUserId();
    if (!userId)
        return;
    m_busy = true;
    struct ClearBusy { bool& busy; ~ClearBusy() { busy = false; } } clearBusy{m_busy};

    if (primeOnFirstAnswer(*userId, items) || items.isEmpty())
        return;

    MentionDao& mentions = m_context.mentions;
    const QSet<QString> handled = mentions.readReceipts();
    const QDateTime primedAt = m_primedAt.value(*userId);
    QList<PendingMentionNotification> fresh;
    QStringList history;
    for (const PendingMentionNotification& item : items) {
        if (handled.contains(item.id))
            continue;
        // Made before the first answer here and brought in by sync since (a first
        // download after signing in on this device): history as well.
        if (primedAt.isValid() && item.createdAt.isValid() && item.createdAt < primedAt)
            history.append(item.id);
        else
            fresh.append(item);
    }
    mentions.recordReceipts(history);
    if (fresh.isEmpty())
        return;
    const MentionAlertPolicy policy = m_context.policy ? m_context.policy(*userId) : MentionAlertPolicy{};
    if (!policy.shows()) {
        // Arrived while notifications are off: handled, and silent for good.
        mentions.recordReceipts(idsOf(fresh));
        return;
    }
    notify(fresh, policy);
}

bool MentionNotifier::primeOnFirstAnswer(const QString& userId, const QList<PendingMentionNotification>& items)
{
    // The user's first answer on this device is history, not news, also when it is
    // empty: a first mention that comes later is news and gets its notification.
    const bool first = m_context.notifications ? m_context.notifications->claimDelivery(kPrimedKeyPrefix + userId)
                                               : !m_primedAt.contains(userId);
    if (!first)
        return false;
    m_primedAt.insert(userId, QDateTime::currentDateTimeUtc());
    m_context.mentions.recordReceipts(idsOf(items));
    return true;
}

void MentionNotifier::notify(const QList<PendingMentionNotification>& fresh, const MentionAlertPolicy& policy)
{
    // Each mention gets its receipt once its own notification is out, so one that
    // fails neither silences the others nor is marked handled: a later run tries it
    // again. The first failure is passed on after the rest were tried.
    std::exception_ptr firstFailure;
    for (const PendingMentionNotification& item : fresh) {
        const QString deliveryKey = QStringLiteral("mention:") + item.id;
        // The delivery key guards against two runs showing the same mention; a key
        // already taken means an earlier run showed it.
        if (m_context.notifications && !m_context.notifications->claimDelivery(deliveryKey)) {
            m_context.mentions.recordReceipts({item.id});
            continue;
        }
        const QString title = item.title.isEmpty() ? QStringLiteral("Вас упомянули в комментарии")
                                                   : QStringLiteral("Вас упомянули: ") + item.title;
        const QString body = policy.showPreview && !item.preview.isEmpty()
                                 ? item.preview
                                 : QStringLiteral("Откройте задачу, чтобы прочитать комментарий.");
        try {
            m_context.service.showMentionNotification(body, item.taskId, title);
        } catch (...) {
            if (m_context.notifications)
                m_context.notifications->releaseDelivery(deliveryKey);
            if (!firstFailure)
                firstFailure = std::current_exception();
            continue;
        }
        m_context.mentions.recordReceipts({item.id});
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

const Provider<std::shared_ptr<MentionNotifier>> mentionNotifierProvider{
    "mentionNotifierProvider", [](ProviderScope& scope) {
        KorvaneDatabase* db = scope.read(databaseProvider);
        auto settings = scope.read(settingsRepositoryProvider);
        MentionNotifier::Context context{db->mentionDao(), &db->notificationDao(), *scope.read(notificationServiceProvider),
                                         [] { return currentUserId(); },
                                         [db, settings](const QString& userId) {
                                             MentionAlertPolicy policy;
                                             policy.notificationsEnabled = settings->readSettings().notificationsEnabled;
                                             if (const auto prefs = db->notificationDao().prefsFor(userId)) {
                                                 policy.pushEnabled = prefs->pushEnabled;
                                                 policy.mentions = prefs->mentions;
                                                 policy.showPreview = prefs->showPreview;
                                             }
                                             return policy;
                                         }};
        return std::make_shared<MentionNotifier>(std::move(context));
    }};

void followMentionNotifications(ProviderScope& scope, QObject* context)
{
    const auto pending = scope.read(pendingMentionNotificationsProvider);
    const auto notifier = scope.read(mentionNotifierProvider);
    const auto onPending = [pending, notifier] {
        // Empty answers count too: the first one primes the notifier.
        if (pending->value().hasData())
            tryBestEffortSync([&] { notifier->process(pending->value().value()); });
    };
    QObject::connect(pending.get(), &LiveQueryBase::changed, context, onPending);
    onPending();
}

} // namespace korvane
