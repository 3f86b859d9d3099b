/*
 * Declares the inbox screen and the function that creates it for a route. The screen shares
 * ownership of its controller and query, which therefore live at least as long as it does, while
 * its widgets are plain pointers owned by Qt's parent tree.
 */
#pragma once

#include "database/live_query.h"
#include "database/tables/notifications_table.h"
#include "features/navigation/domain/route_table.h"
#include "shared/providers/provider_scope.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>

class QStackedLayout;
class QVBoxLayout;

namespace korvane {

class AppButton;
class KeyedWidgets;
class NotificationCenterController;

// The in-app inbox of collaboration events: "Новые" (unread) above "Ранее" (read).
// A click marks an entry read and opens its task or project; dragging it sideways
// removes it.
class NotificationCenterScreen : public QWidget
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit NotificationCenterScreen(ProviderScope& scope, Clock now = {}, QWidget* parent = nullptr);
    ~NotificationCenterScreen() override;

    void openEntry(const NotificationEntry& entry);
    void removeEntry(const QString& id);

Q_SIGNALS:
    // Carries "/task/<id>" or "/projects/<id>", with the task preferred when an entry has both.
    void navigationRequested(const QString& location);

private:
    void refresh();
    QWidget* rowFor(const NotificationEntry& entry, QWidget* parent);
    QWidget* groupHeader(const QString& text, int gap);
    QVariant lookOf(const NotificationEntry& entry) const;

    std::shared_ptr<NotificationCenterController> m_controller;
    std::shared_ptr<LiveQuery<QList<NotificationEntry>>> m_inbox;
    // Supplies the current time for the rows' time labels; never empty after construction.
    Clock m_now;
    AppButton* m_readAll = nullptr;
    QStackedLayout* m_body = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_error = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_listPage = nullptr;
    QVBoxLayout* m_list = nullptr;
    // Works on m_list and is destroyed before it, since members go before the base class deletes
    // the child widgets.
    std::unique_ptr<KeyedWidgets> m_rows;
};

QWidget* createNotificationCenterScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
