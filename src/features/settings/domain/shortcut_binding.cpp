/*
 * Converts a shortcut between its stored JSON, its text for display and the key combination Qt
 * listens for. Reading is strict about the key and lenient about the rest: without a whole number
 * under "key" there is no binding, while an odd modifier counts as not held. Labels and
 * combinations are derived from the fields on each call, so nothing else needs updating when a
 * field changes.
 */
#include "features/settings/domain/shortcut_binding.h"

#include "features/settings/domain/key_label.h"
#include "features/settings/domain/logical_key.h"

#include <QStringList>
#include <QVariant>

#include <cmath>

namespace korvane {

namespace {

const QString kKeyMember = QStringLiteral("key");
const QString kCtrlMember = QStringLiteral("ctrl");
const QString kAltMember = QStringLiteral("alt");
const QString kShiftMember = QStringLiteral("shift");

// Whole numbers only: 110 and 110.0 read, 110.5 or "110" do not. Doubles are held
// to the range where every whole number is exact.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Qt keeps an integer as 64 bits, so it is taken whole without passing through a double, which
    // could round values above 2^53.
    if (value.toVariant().typeId() == QMetaType::LongLong)
        return value.toInteger();
    constexpr double kLargestExact = 9007199254740992.0; // 2^53
    const double number = value.toDouble();
    // The range test also keeps the cast below within qint64.
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > kLargestExact)
        return std::nullopt;
    return qint64(number);
}

// A missing member, 1 or "true" all count as false.
bool isTrue(const QJsonObject& object, const QString& member)
{
    const QJsonValue value = object.value(member);
    return value.isBool() && value.toBool();
}

} // namespace

std::optional<ShortcutBinding> ShortcutBinding::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const std::optional<qint64> keyId = wholeNumber(object.value(kKeyMember));
    if (!keyId)
        return std::nullopt;
    return ShortcutBinding{*keyId, isTrue(object, kCtrlMember), isTrue(object, kAltMember), isTrue(object, kShiftMember)};
}

OrderedJsonObject ShortcutBinding::toJson() const
{
    OrderedJsonObject object;
    object.insert(kKeyMember, keyId);
    if (ctrl)
        object.insert(kCtrlMember, true);
    if (alt)
        object.insert(kAltMember, true);
    if (shift)
        object.insert(kShiftMember, true);
    return object;
}

QString ShortcutBinding::label() const
{
    return labelParts().join(QLatin1String(" + "));
}

QStringList ShortcutBinding::labelParts() const
{
    QStringList parts;
    if (ctrl)
        parts << QStringLiteral("Ctrl");
    if (alt)
        parts << QStringLiteral("Alt");
    if (shift)
        parts << QStringLiteral("Shift");
    parts << keyLabelFor(keyId);
    return parts;
}

std::optional<QKeyCombination> ShortcutBinding::activator() const
{
    // Id 0x6B (k) gives Qt::Key_K; id 0 has no Qt key and ends here with none.
    const std::optional<int> qtKey = qtKeyForLogicalKeyId(keyId);
    if (!qtKey)
        return std::nullopt;
    Qt::KeyboardModifiers modifiers;
    if (ctrl)
        modifiers |= Qt::ControlModifier;
    if (alt)
        modifiers |= Qt::AltModifier;
    if (shift)
        modifiers |= Qt::ShiftModifier;
    return QKeyCombination(modifiers, Qt::Key(*qtKey));
}

OrderedJsonObject orderedBindingObject(const QJsonObject& object)
{
    OrderedJsonObject ordered;
    // A member is copied as stored, so "alt": false stays, though toJson() would leave it out.
    for (const QString& member : {kKeyMember, kCtrlMember, kAltMember, kShiftMember}) {
        if (object.contains(member))
            ordered.insert(member, object.value(member));
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!ordered.contains(it.key()))
            ordered.insert(it.key(), it.value());
    }
    return ordered;
}

// Covers the same fields as ==, so equal bindings hash alike, which QHash relies on.
size_t qHash(const ShortcutBinding& binding, size_t seed)
{
    return qHashMulti(seed, binding.keyId, binding.ctrl, binding.alt, binding.shift);
}

} // namespace korvane
