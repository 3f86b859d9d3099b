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
    connect(&window, &AppWindow::dataFramePainted, this, [this] {
        m_countsPainted = true;
        reportOnceBothPainted();
    });
}

bool StartReport::eventFilter(QObject* watched, QEvent* event)
{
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
