/*
 * Decides what one key event means while the user records a shortcut: ignore it, cancel, refuse
 * with a message, or record a binding. The caller first builds the map of bindings held by other
 * actions with takenBindings, then passes it with each event to decideRecorderKey. Neither
 * function stores anything.
 */
#include "features/settings/domain/binding_recorder_rules.h"

#include "features/settings/domain/layout_key.h"
#include "features/settings/domain/logical_key.h"

#include <Qt>

namespace korvane {

namespace {

bool isModifierKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Shift:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

// Modifiers are not looked at, so Ctrl+Tab is refused just like Tab.
bool isReservedKey(qint64 keyId)
{
    return keyId == kKeyArrowUp || keyId == kKeyArrowDown || keyId == kKeyArrowLeft || keyId == kKeyArrowRight
        || keyId == kKeyTab;
}

RecorderDecision refuse(const QString& error)
{
    RecorderDecision decision;
    decision.kind = RecorderDecision::Kind::Refuse;
    decision.error = error;
    return decision;
}

} // namespace

QHash<ShortcutBinding, AppShortcutAction> takenBindings(const QMap<AppShortcutAction, ShortcutBinding>& bindings,
                                                        AppShortcutAction edited)
{
    QHash<ShortcutBinding, AppShortcutAction> taken;
    for (auto it = bindings.cbegin(); it != bindings.cend(); ++it) {
        // Leaving out the edited action lets the user record its present binding again without a
        // conflict.
        if (it.key() != edited)
            taken.insert(it.value(), it.key());
    }
    return taken;
}

RecorderDecision decideRecorderKey(const RecorderKeyEvent& event, const QHash<ShortcutBinding, AppShortcutAction>& taken)
{
    if (!event.isPress || event.isAutoRepeat || isModifierKey(event.qtKey))
        return {};
    const std::optional<qint64> keyId = logicalKeyIdForQtKey(event.qtKey);
    if (!keyId)
        return {};
    // Tested before the reserved and taken keys, so Escape cancels with or without modifiers.
    if (*keyId == kKeyEscape)
        return {RecorderDecision::Kind::Cancel, {}, {}};
    if (isReservedKey(*keyId))
        return refuse(QStringLiteral("Эта клавиша зарезервирована для навигации по списку."));
    // The key is mapped to its Latin layout key before the lookup, so the conflict check compares
    // the same form that gets recorded.
    const ShortcutBinding binding{latinLayoutKeyId(*keyId), event.ctrl, event.alt, event.shift};
    if (const auto other = taken.constFind(binding); other != taken.cend()) {
        return refuse(binding.label() + QStringLiteral(" уже занято: «") + appShortcutActionLabel(*other)
                      + QStringLiteral("»."));
    }
    return {RecorderDecision::Kind::Record, {}, binding};
}

} // namespace korvane
