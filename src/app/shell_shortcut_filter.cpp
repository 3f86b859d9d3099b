/*
 * Turns key presses and the mouse's back and forward buttons into calls to the supplied hooks. The
 * filter first checks that the event belongs to its window; a key press must then get past the
 * focus checks before it is matched against the bindings and the current path. Returning true
 * consumes the event, and whatever is not handled goes on to the widget as usual.
 */
#include "app/shell_shortcut_filter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace korvane {

ShellShortcutFilter::ShellShortcutFilter(QWidget* window, Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_hooks(std::move(hooks))
{
}

// Walks up from the focus widget, since the focus may sit on an inner part of a field. A read-only
// line edit does not count by itself, but one inside a spin box still does, because the walk goes
// on to its parent.
bool ShellShortcutFilter::isTextInputFocused()
{
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (auto* line = qobject_cast<QLineEdit*>(widget); line && !line->isReadOnly())
            return true;
        if (auto* text = qobject_cast<QTextEdit*>(widget); text && !text->isReadOnly())
            return true;
        if (auto* plain = qobject_cast<QPlainTextEdit*>(widget); plain && !plain->isReadOnly())
            return true;
        if (qobject_cast<QAbstractSpinBox*>(widget))
            return true;
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable())
            return true;
    }
    return false;
}

// Dialogs that are windows of their own do not match, nor do objects that are not widgets. Once
// the window is destroyed the guarded pointer is null and nothing matches.
bool ShellShortcutFilter::belongsToWindow(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && m_window && widget->window() == m_window;
}

bool ShellShortcutFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && belongsToWindow(watched)) {
        // Key events reach the focus widget first; only the first delivery counts.
        if (watched != QApplication::focusWidget() && QApplication::focusWidget())
            return false;
        if (isTextInputFocused())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const ShellKeyPress press{key->key(), key->modifiers(), key->text()};
        // Asked for at each key press, so changed bindings apply without installing the filter
        // again.
        const ShortcutBindings bindings = m_hooks.bindings ? m_hooks.bindings() : defaultShortcutBindings();
        const QString path = m_hooks.currentPath ? m_hooks.currentPath() : QString();
        // A matching shortcut is consumed even when there is no trigger hook.
        if (const std::optional<ShellIntent> intent = resolveShellShortcut(bindings, path, press)) {
            if (m_hooks.trigger)
                m_hooks.trigger(*intent);
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && belongsToWindow(watched)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Without a hook the press is left to the widget under the pointer.
        if (mouse->button() == Qt::BackButton && m_hooks.back) {
            m_hooks.back();
            return true;
        }
        if (mouse->button() == Qt::ForwardButton && m_hooks.forward) {
            m_hooks.forward();
            return true;
        }
    }
    return false;
}

} // namespace korvane
