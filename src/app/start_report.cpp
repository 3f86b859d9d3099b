#include "app/start_report.h"

#include "app/app_shell.h"
#include "app/app_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>

namespace korvane {

void StartReport::followWhenAsked(AppWindow& window)
{
    if (qEnvironmentVariableIsSet(kVariable))
        new StartReport(window);
}

StartReport::StartReport(AppWindow& window)
    : QObject(&window)
    , m_window(window)
{
    qApp->installEventFilter(this);
}

bool StartReport::eventFilter(QObject* watched, QEvent* event)
{
    // The paint that shows the counts is the one the window calls its data frame. The
    // line goes out once that frame is flushed, before the work the window lets
    // begin after it, which the person does not wait for to see the frame.
    if (watched == &m_window && event->type() == QEvent::Paint && !m_countsPainted && m_window.hasDataArrived()) {
        m_countsPainted = true;
        QTimer::singleShot(0, this, &StartReport::reportOnceBothPainted);
    }
    if (event->type() == QEvent::Paint && !m_rowsPainted && showsScreenRows(watched)) {
        m_rowsPainted = true;
        // Once the whole frame this paint belongs to has been drawn and flushed.
        QTimer::singleShot(0, this, &StartReport::reportOnceBothPainted);
    }
    return QObject::eventFilter(watched, event);
}

bool StartReport::showsScreenRows(QObject* painted) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(painted->parent());
    const QWidget* screen = m_window.shell() ? m_window.shell()->screen() : nullptr;
    return view && view->viewport() == painted && screen && screen->isAncestorOf(view) && view->model()
        && view->model()->rowCount() > 0;
}

void StartReport::reportOnceBothPainted()
{
    if (m_reported || !m_countsPainted || !m_rowsPainted)
        return;
    m_reported = true;
    qApp->removeEventFilter(this);
    std::printf("%s\n", kLine);
    std::fflush(stdout);
}

} // namespace korvane
