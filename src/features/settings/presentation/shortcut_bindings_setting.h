#pragma once

#include "features/settings/domain/shortcut_bindings.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace korvane {

class AppButton;
class SettingsRow;
class ShortcutBindingsController;

// Every rebindable action with its combination: a click records a new one, the
// restore button returns one action to its default, and the two fixed combinations
// are listed below. Rows show only the bindings they are given.
class ShortcutBindingsSetting : public QWidget
{
    Q_OBJECT

public:
    explicit ShortcutBindingsSetting(ShortcutBindingsController& controller, QWidget* parent = nullptr);

    void setBindings(const ShortcutBindings& bindings);
    SettingsRow* rowOf(AppShortcutAction action) const;
    AppButton* resetAllButton() const { return m_resetAll; }

    void editBinding(AppShortcutAction action);
    void resetBinding(AppShortcutAction action);
    void resetAll();

private:
    void rebuildRows();

    ShortcutBindingsController& m_controller;
    ShortcutBindings m_bindings = defaultShortcutBindings();
    QVBoxLayout* m_rows;
    QList<SettingsRow*> m_actionRows;
    AppButton* m_resetAll;
};

} // namespace korvane
