/*
 * Carries the messages, undo offers and clipboard writes of task actions for one view. View and
 * window are held as guarded pointers that turn null on destruction, so late calls do nothing.
 */
#include "features/tasks/presentation/widget_task_action_host.h"

#include "shared/widgets/app_snack.h"

#include <QClipboard>
#include <QGuiApplication>

namespace korvane {

WidgetTaskActionHost::WidgetTaskActionHost(QWidget* view)
    : m_view(view)
    , m_window(view ? view->window() : nullptr)
{
}

bool WidgetTaskActionHost::isMounted() const
{
    return m_view && m_view->isVisible();
}

void WidgetTaskActionHost::showMessage(const QString& text)
{
    if (m_view)
        AppSnack::show(m_view, text);
}

void WidgetTaskActionHost::showUndo(const QString& text, std::function<void()> undo)
{
    if (m_view)
        AppSnack::undo(m_view, text, std::move(undo));
}

void WidgetTaskActionHost::copyText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

std::function<void(const QString&)> WidgetTaskActionHost::lateMessageSink()
{
    // Captures the window rather than the host, so the callback still works after host and view
    // are gone.
    return [window = m_window](const QString& text) {
        if (window)
            AppSnack::show(window, text);
    };
}

} // namespace korvane
