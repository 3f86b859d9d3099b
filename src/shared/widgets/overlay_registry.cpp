#include "shared/widgets/overlay_registry.h"

#include "shared/widgets/modal_route.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>

namespace korvane {

namespace {

template<typename T>
void dropGone(QList<QPointer<T>>& list)
{
    list.removeIf([](const QPointer<T>& item) { return item.isNull(); });
}

bool belongsTo(QObject* object, QWidget* window)
{
    if (!window)
        return true;
    for (QObject* up = object; up; up = up->parent()) {
        if (up == window)
            return true;
    }
    return false;
}

// Notices every menu as it opens, so screens need not register their menus.
class MenuShowWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* menu = qobject_cast<QMenu*>(watched))
                OverlayRegistry::instance().trackMenu(menu);
        }
        return false;
    }
};

void startWatchingMenus()
{
    OverlayRegistry::instance();
}

} // namespace

// Menus are watched from the application's start, before any overlay opens.
Q_COREAPP_STARTUP_FUNCTION(startWatchingMenus)

OverlayRegistry::OverlayRegistry()
{
    if (qApp)
        qApp->installEventFilter(new MenuShowWatcher(qApp));
}

OverlayRegistry& OverlayRegistry::instance()
{
    static OverlayRegistry registry;
    return registry;
}

void OverlayRegistry::add(ModalRoute* route)
{
    dropGone(m_routes);
    m_routes.append(route);
}

void OverlayRegistry::trackMenu(QMenu* menu)
{
    dropGone(m_menus);
    if (!m_menus.contains(menu))
        m_menus.append(menu);
}

void OverlayRegistry::closeAll(QWidget* window)
{
    // Newest first, so nested overlays close before the ones they were opened from.
    const auto routes = m_routes;
    for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
        // Through the content's guard: an editor whose text cannot be stored stays.
        if (*it && !(*it)->isClosed() && belongsTo(*it, window))
            (*it)->requestDismiss();
    }
    const auto menus = m_menus;
    for (const auto& menu : menus) {
        if (menu && menu->isVisible() && (!window || menu->parentWidget() == nullptr || belongsTo(menu, window)))
            menu->close();
    }
    dropGone(m_routes);
    dropGone(m_menus);
}

int OverlayRegistry::openCount() const
{
    int count = 0;
    for (const auto& route : m_routes)
        count += route && !route->isClosed() ? 1 : 0;
    for (const auto& menu : m_menus)
        count += menu && menu->isVisible() ? 1 : 0;
    return count;
}

} // namespace korvane
