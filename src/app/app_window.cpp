#include "app/app_window.h"

#include "app/app_shell.h"

#include "shared/theme/app_motion.h"

#include <QEvent>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTimer>

namespace korvane {

namespace {

// The window fades in on the first showing of the process only; windows built later
// (another account, a rebuilt theme) appear at once.
bool startupFadePlayed = false;

} // namespace

AppWindow::AppWindow(const std::function<AppShell*(QWidget* parent)>& makeShell, QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("appWindow"));
    setWindowTitle(QStringLiteral("Korvane"));
    resize(1280, 800);
    m_stack = new QStackedWidget(this);
    setCentralWidget(m_stack);
    m_shell = makeShell(m_stack);
    m_stack->addWidget(m_shell);
}

void AppWindow::showOutside(QWidget* page)
{
    if (m_outside)
        m_outside->deleteLater();
    m_outside = page;
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
}

void AppWindow::showShell()
{
    m_stack->setCurrentWidget(m_shell);
    if (m_outside) {
        m_outside->deleteLater();
        m_outside = nullptr;
    }
}

void AppWindow::replaceShell(AppShell* shell)
{
    const bool showing = isShowingShell();
    m_stack->addWidget(shell);
    m_stack->removeWidget(m_shell);
    m_shell->deleteLater();
    m_shell = shell;
    if (showing)
        m_stack->setCurrentWidget(shell);
}

bool AppWindow::isShowingShell() const
{
    return m_stack->currentWidget() == m_shell;
}

void AppWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (startupFadePlayed)
        return;
    startupFadePlayed = true;
    if (AppMotion::reduced())
        return;
    setWindowOpacity(0.0);
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(kStartupFadeMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

bool AppWindow::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    // A frame is the window painted on screen: the first one is painted as the window
    // is exposed, and an update request may follow it only after a second frame, or
    // with nothing left to paint.
    if (event->type() != QEvent::Paint || !isVisible())
        return handled;
    // Each after the frame of this paint has been flushed.
    if (!m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, &AppWindow::firstFramePainted);
    }
    if (m_dataArrived && !m_dataPainted) {
        m_dataPainted = true;
        QTimer::singleShot(0, this, &AppWindow::dataFramePainted);
    }
    return handled;
}

void AppWindow::markDataArrived()
{
    if (m_dataArrived)
        return;
    m_dataArrived = true;
    // A paint is asked for in case nothing the data changed needs one. One pixel will
    // do: what the data changed repaints itself, and the rest need not be painted again.
    update(QRect(0, 0, 1, 1));
}

} // namespace korvane
