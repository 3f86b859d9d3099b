#pragma once

#include "shared/util/ordered_json_object.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QKeyCombination>
#include <Qt>

#include <optional>

namespace korvane {

// One key plus the modifiers that must be held with it (Meta is never required).
struct ShortcutBinding
{
    qint64 keyId = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;

    bool operator==(const ShortcutBinding&) const = default;

    // An object whose "key" is a whole JSON number; a modifier is held only when its
    // member is exactly true. Anything else is none.
    static std::optional<ShortcutBinding> fromJson(const QJsonValue& value);
    // {"key": id} plus "ctrl", "alt", "shift" = true for the modifiers that are set,
    // in this order (the stored text keeps it).
    OrderedJsonObject toJson() const;

    // "Ctrl + Alt + Shift + Del": the modifiers that are set, then the key's label.
    QString label() const;
    // "Ctrl", "Alt", "Shift" for the modifiers that are set, then the key's label.
    QStringList labelParts() const;
    // The Qt key and modifiers to listen for; none when Qt has no key of this id.
    std::optional<QKeyCombination> activator() const;
};

size_t qHash(const ShortcutBinding& binding, size_t seed = 0);

// A stored binding object with its members in the order toJson() writes them, any
// other members after, so rewriting stored overrides changes no member's text order.
OrderedJsonObject orderedBindingObject(const QJsonObject& object);

} // namespace korvane
