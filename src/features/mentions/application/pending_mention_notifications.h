#pragma once

#include "database/live_query.h"
#include "features/mentions/application/pending_mention_notification.h"
#include "shared/providers/provider_scope.h"

#include <QList>

#include <memory>

namespace korvane {

class KorvaneDatabase;

inline constexpr int kMentionPreviewLength = 120;

// The user's mentions by others, newest first, then those that older versions
// recorded only in "comment_added" log entries (on tasks without a newer mention).
QList<PendingMentionNotification> pendingMentionNotifications(KorvaneDatabase& database, const QString& userId);
// The comment's start as shown in a notification.
QString mentionPreview(const QString& body);

// The signed-in user's pending list (empty while signed out); follows account switches.
extern const Provider<std::shared_ptr<LiveQuery<QList<PendingMentionNotification>>>> pendingMentionNotificationsProvider;

} // namespace korvane
