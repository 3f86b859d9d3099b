#pragma once

#include "features/settings/domain/app_shortcut_action.h"
#include "features/settings/domain/shortcut_binding.h"

#include <QHash>
#include <QString>

namespace korvane {

// One key event as the shortcut recorder sees it.
struct RecorderKeyEvent
{
    bool isPress = true;
    bool isAutoRepeat = false;
    int qtKey = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

// What the recorder does with a key event.
struct RecorderDecision
{
    enum class Kind
    {
        Ignore, // releases, repeats, a modifier on its own: wait for the main key
        Cancel, // Escape: close without a binding
        Refuse, // reserved or taken: show `error`, stay open
        Record, // close with `binding`
    };

    Kind kind = Kind::Ignore;
    QString error;
    ShortcutBinding binding;
};

// The bindings of the other actions; when two share one, the later action wins.
QHash<ShortcutBinding, AppShortcutAction> takenBindings(const QMap<AppShortcutAction, ShortcutBinding>& bindings,
                                                        AppShortcutAction edited);

// Arrows and Tab stay with list navigation; a combination another action uses is
// refused with its name. Keys typed on the Russian layout record their Latin key.
RecorderDecision decideRecorderKey(const RecorderKeyEvent& event,
                                   const QHash<ShortcutBinding, AppShortcutAction>& taken);

} // namespace korvane
