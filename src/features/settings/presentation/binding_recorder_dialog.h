#pragma once

#include "features/settings/domain/app_shortcut_action.h"
#include "features/settings/domain/binding_recorder_rules.h"
#include "features/settings/domain/shortcut_binding.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace korvane {

class AppLabel;
class ModalRoute;

// Records one key combination. While open it takes every key event of the app, so
// nothing reaches the window's shortcuts behind it. Closes with the binding, or with
// nothing on Escape or a click outside.
class BindingRecorderDialog : public QWidget
{
    Q_OBJECT

public:
    BindingRecorderDialog(AppShortcutAction action, QHash<ShortcutBinding, AppShortcutAction> taken, ModalRoute& route,
                          QWidget* parent = nullptr);
    ~BindingRecorderDialog() override;

    QString errorText() const;
    // What a key event does here (the event filter calls it).
    void handleKey(const RecorderKeyEvent& event);

    // The binding a route of this dialog closed with, if any.
    static std::optional<ShortcutBinding> bindingOf(const QVariant& result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QHash<ShortcutBinding, AppShortcutAction> m_taken;
    // Watched: the app's key events reach this filter until the dialog is gone, and
    // the route may go first while its modal layer is destroyed.
    QPointer<ModalRoute> m_route;
    AppLabel* m_error;
};

// Opens the recorder for `action` and calls `onRecorded` with a new binding.
void openBindingRecorder(QWidget* context, AppShortcutAction action, QHash<ShortcutBinding, AppShortcutAction> taken,
                         QObject* receiver, std::function<void(const ShortcutBinding&)> onRecorded);

} // namespace korvane
