#include "app/app_shell.h"

#include "features/shell/presentation/desktop_sidebar.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/shell_desktop_min_width.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>

namespace korvane {

AppShell::AppShell(ShellNavData& data, MobileNavHistory& history, SidebarRenameRequest& renameRequest,
                   ShellActions actions, MobileShellSources mobileSources, ShellStatusViews statusViews, QWidget* parent)
    : QWidget(parent)
    , m_data(data)
    , m_history(history)
    , m_renameRequest(renameRequest)
    , m_actions(std::move(actions))
    , m_mobileSources(std::move(mobileSources))
    , m_statusViews(std::move(statusViews))
{
    setObjectName(QStringLiteral("appShell"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_statusViews.updateBanner)
        column->addWidget(m_statusViews.updateBanner);
    m_stack = new QStackedLayout;
    column->addLayout(m_stack, 1);
    m_desktop = new QWidget(this);
    // Made current while still empty: the stack shows its first page, and showing a
    // page lays it out at once, which would lay out the whole sidebar twice at start.
    m_stack->addWidget(m_desktop);
    auto* row = new QHBoxLayout(m_desktop);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new DesktopSidebar(m_data, m_renameRequest, m_actions, m_statusViews.syncPill, m_desktop);
    row->addWidget(m_sidebar);
    m_desktopHost = new QWidget(m_desktop);
    m_desktopHost->setObjectName(QStringLiteral("desktopScreenHost"));
    auto* hostLayout = new QVBoxLayout(m_desktopHost);
    hostLayout->setContentsMargins(20, 0, 0, 0);
    row->addWidget(m_desktopHost, 1);
}

void AppShell::setScreen(QWidget* screen)
{
    if (m_screen == screen)
        return;
    if (m_screen) {
        // Out of the host's layout at once: until it is freed it would keep half of
        // the host and push the new screen down.
        if (QWidget* host = m_screen->parentWidget(); host && host->layout())
            host->layout()->removeWidget(m_screen);
        m_screen->hide();
        m_screen->deleteLater();
    }
    m_screen = screen;
    placeScreen();
}

void AppShell::setCurrentPath(const QString& path)
{
    m_path = path;
    m_sidebar->setCurrentPath(path);
    if (m_mobile)
        m_mobile->setCurrentPath(path);
}

void AppShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

void AppShell::applyLayout()
{
    const bool desktop = width() >= shellDesktopMinWidth();
    m_sidebar->adaptToWindowWidth(width());
    m_desktopHost->layout()->setContentsMargins(width() >= kIndentFromWidth ? 48 : 20, 0, 0, 0);
    if (desktop == m_desktopLayout && (desktop || m_mobile))
        return;
    m_desktopLayout = desktop;
    if (!desktop && !m_mobile) {
        // Built on first need: most windows never get that narrow.
        m_mobile = new MobileNavShell(m_data, m_history, m_actions, m_mobileSources, this);
        m_mobile->setCurrentPath(m_path);
        if (m_statusViews.createMobileBanner)
            static_cast<QBoxLayout*>(m_mobile->pageHost()->layout())->insertWidget(0, m_statusViews.createMobileBanner());
        m_stack->addWidget(m_mobile);
    }
    m_stack->setCurrentWidget(desktop ? m_desktop : static_cast<QWidget*>(m_mobile));
    // A stack is as wide as its widest page, shown or not: the hidden face must not
    // hold a phone's window wider than the phone.
    m_desktop->setSizePolicy(desktop ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                             desktop ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    if (m_mobile) {
        m_mobile->setSizePolicy(desktop ? QSizePolicy::Ignored : QSizePolicy::Preferred,
                                desktop ? QSizePolicy::Ignored : QSizePolicy::Preferred);
    }
    placeScreen();
}

void AppShell::placeScreen()
{
    if (!m_screen)
        return;
    QWidget* host = m_desktopLayout || !m_mobile ? m_desktopHost : m_mobile->pageHost();
    if (m_screen->parentWidget() != host) {
        m_screen->setParent(host);
        host->layout()->addWidget(m_screen);
    }
    m_screen->show();
}

void AppShell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::bg());
}

} // namespace korvane
