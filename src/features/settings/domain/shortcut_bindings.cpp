/*
 * Reads the stored overrides in two ways. decodeShortcutBindings() lays the readable ones over the
 * defaults to get the bindings in force. readShortcutOverrides() keeps the stored members
 * themselves, even those that name no action or hold no binding, so that encodeShortcutOverrides()
 * can write them back without losing them.
 */
#include "features/settings/domain/shortcut_bindings.h"

#include "features/settings/domain/logical_key.h"

#include <QJsonDocument>

namespace korvane {

namespace {

// Broken JSON and a top level that is not an object count as no overrides, just as absent text
// does; the callers cannot tell these apart.
std::optional<QJsonObject> parseObject(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

ShortcutBinding plainKey(qint64 keyId)
{
    return ShortcutBinding{keyId, false, false, false};
}

ShortcutBinding ctrlKey(qint64 keyId)
{
    return ShortcutBinding{keyId, true, false, false};
}

} // namespace

ShortcutBinding defaultShortcutBinding(AppShortcutAction action)
{
    switch (action) {
    case AppShortcutAction::CommandPalette:
        return ctrlKey(characterKeyId(U'k'));
    case AppShortcutAction::QuickAdd:
        return ctrlKey(characterKeyId(U'n'));
    case AppShortcutAction::RenameProject:
        return plainKey(functionKeyId(2));
    case AppShortcutAction::RescheduleToday:
        return plainKey(characterKeyId(U't'));
    case AppShortcutAction::OpenTask:
        return plainKey(characterKeyId(U'e'));
    case AppShortcutAction::Priority1:
        return plainKey(characterKeyId(U'1'));
    case AppShortcutAction::Priority2:
        return plainKey(characterKeyId(U'2'));
    case AppShortcutAction::Priority3:
        return plainKey(characterKeyId(U'3'));
    case AppShortcutAction::Priority4:
        return plainKey(characterKeyId(U'4'));
    }
    Q_UNREACHABLE();
}

ShortcutBindings defaultShortcutBindings()
{
    ShortcutBindings bindings;
    for (AppShortcutAction action : allAppShortcutActions())
        bindings.insert(action, defaultShortcutBinding(action));
    return bindings;
}

ShortcutBindings decodeShortcutBindings(const std::optional<QString>& text)
{
    // Starting from the defaults gives each listed action a binding even when its override is
    // absent or unreadable.
    ShortcutBindings bindings = defaultShortcutBindings();
    const std::optional<QJsonObject> overrides = parseObject(text);
    if (!overrides)
        return bindings;
    for (AppShortcutAction action : allAppShortcutActions()) {
        const auto member = overrides->constFind(appShortcutActionName(action));
        if (member == overrides->constEnd())
            continue;
        // A null or a string under an action's name gives no binding, so the default stays.
        if (const std::optional<ShortcutBinding> binding = ShortcutBinding::fromJson(*member))
            bindings.insert(action, *binding);
    }
    return bindings;
}

OrderedJsonObject readShortcutOverrides(const std::optional<QString>& text)
{
    const QJsonObject stored = parseObject(text).value_or(QJsonObject());
    QStringList names;
    for (AppShortcutAction action : allAppShortcutActions())
        names << appShortcutActionName(action);
    // Names of known actions come first, in action order; the others follow in the sorted order of
    // QJsonObject's keys.
    for (const QString& name : stored.keys()) {
        if (!names.contains(name))
            names << name;
    }
    OrderedJsonObject overrides;
    for (const QString& name : std::as_const(names)) {
        // The value is undefined for an action without an override, and such a name is left out; a
        // stored null is not undefined and is kept.
        const QJsonValue value = stored.value(name);
        if (value.isObject())
            overrides.insert(name, orderedBindingObject(value.toObject()));
        else if (!value.isUndefined())
            overrides.insert(name, value);
    }
    return overrides;
}

QString encodeShortcutOverrides(const OrderedJsonObject& overrides)
{
    // With no overrides left the result is a null string, not "{}"; decoding either gives the
    // defaults.
    if (overrides.isEmpty())
        return QString();
    return overrides.toJson();
}

} // namespace korvane
