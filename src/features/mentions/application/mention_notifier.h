#pragma once

#include "features/mentions/application/pending_mention_notification.h"
#include "shared/providers/provider_scope.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

class MentionDao;
class NotificationDao;
class NotificationService;

// What the user allows for mention notifications on this device.
struct MentionAlertPolicy
{
    bool notificationsEnabled = true; // the app-wide switch
    bool pushEnabled = true;
    bool mentions = true;
    bool showPreview = true;

    bool shows() const { return notificationsEnabled && pushEnabled && mentions; }
};

// Shows one notification per new mention of the signed-in user, once per device.
// A user's first answer on this device, empty or not, is only recorded, and so are
// mentions made before it that sync brings in later, so signing in (or switching
// accounts) never floods the desktop with old mentions while the first mention after
// it is shown; mentions that arrive while notifications are off are recorded too and
// stay silent later. Otherwise a mention is recorded only once its notification was shown.
class MentionNotifier
{
public:
    struct Context
    {
        MentionDao& mentions;
        NotificationDao* notifications = nullptr;
        NotificationService& service;
        std::function<std::optional<QString>()> currentUserId;
        std::function<MentionAlertPolicy(const QString& userId)> policy;
    };

    explicit MentionNotifier(Context context)
        : m_context(std::move(context))
    {
    }

    // Failures pass on to the caller (after every fresh mention was tried); a call
    // while another runs returns at once. Every answer is passed, empty ones too.
    void process(const QList<PendingMentionNotification>& items);

private:
    // True when this is the user's first answer here: its items are recorded as history.
    bool primeOnFirstAnswer(const QString& userId, const QList<PendingMentionNotification>& items);
    void notify(const QList<PendingMentionNotification>& fresh, const MentionAlertPolicy& policy);

    Context m_context;
    bool m_busy = false;
    // When each user was primed in this run; mentions made earlier are history.
    QHash<QString, QDateTime> m_primedAt;
};

extern const Provider<std::shared_ptr<MentionNotifier>> mentionNotifierProvider;

// Runs the notifier on every new pending list while `context` lives; its failures
// never reach the interface.
void followMentionNotifications(ProviderScope& scope, QObject* context);

} // namespace korvane
