#pragma once

#include "features/settings/domain/shortcut_bindings.h"
#include "features/shell/domain/shell_shortcuts.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace korvane {

// The one shell-level keyboard and mouse-button filter of a window: shortcuts by
// the user's bindings (never while a text field has the focus), mouse back and
// forward through the history.
class ShellShortcutFilter : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<ShortcutBindings()> bindings;
        std::function<QString()> currentPath;
        std::function<void(ShellIntent)> trigger;
        std::function<void()> back;
        std::function<void()> forward;
    };

    ShellShortcutFilter(QWidget* window, Hooks hooks, QObject* parent = nullptr);

    // A line edit, text edit, spin box or editable combo box, or something inside one.
    static bool isTextInputFocused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool belongsToWindow(QObject* watched) const;

    QPointer<QWidget> m_window;
    Hooks m_hooks;
};

} // namespace korvane
