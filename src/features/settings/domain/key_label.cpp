/*
 * Turns a logical key id into display text by trying its sources in turn: fixed labels, the
 * function-key range, the character itself, a Qt key name, and last the id in hex. The order
 * matters, since Space is also a valid code point and would show as a blank if characters were
 * tried first.
 */
#include "features/settings/domain/key_label.h"

#include "features/settings/domain/logical_key.h"

#include <Qt>

#include <array>
#include <utility>

namespace korvane {

namespace {

struct FixedLabel
{
    qint64 keyId;
    const char* label;
};

const std::array<FixedLabel, 10> kFixedLabels{{
    {kKeySpace, "Space"},
    {kKeyArrowUp, "↑"},
    {kKeyArrowDown, "↓"},
    {kKeyArrowLeft, "←"},
    {kKeyArrowRight, "→"},
    {kKeyEnter, "Enter"},
    {kKeyEscape, "Esc"},
    {kKeyBackspace, "Backspace"},
    {kKeyDelete, "Del"},
    {kKeyTab, "Tab"},
}};

// Names of the other keys without a character that a shortcut is likely to use.
const std::array<std::pair<int, const char*>, 14> kQtKeyNames{{
    {Qt::Key_Insert, "Ins"},
    {Qt::Key_Home, "Home"},
    {Qt::Key_End, "End"},
    {Qt::Key_PageUp, "PgUp"},
    {Qt::Key_PageDown, "PgDown"},
    {Qt::Key_Pause, "Pause"},
    {Qt::Key_Print, "Print"},
    {Qt::Key_SysReq, "SysReq"},
    {Qt::Key_Clear, "Clear"},
    {Qt::Key_CapsLock, "CapsLock"},
    {Qt::Key_NumLock, "NumLock"},
    {Qt::Key_ScrollLock, "ScrollLock"},
    {Qt::Key_Menu, "Menu"},
    {Qt::Key_Help, "Help"},
}};

QString characterLabel(char32_t character)
{
    const QString text = QString::fromUcs4(&character, 1);
    // A character outside the basic plane takes two UTF-16 units and stays as it is; "k" takes one
    // and becomes "K".
    return text.size() == 1 ? text.toUpper() : text;
}

} // namespace

QString keyLabelFor(qint64 keyId)
{
    for (const FixedLabel& fixed : kFixedLabels) {
        if (fixed.keyId == keyId)
            return QString::fromUtf8(fixed.label);
    }
    if (keyId >= kKeyF1 && keyId < kKeyF1 + kFunctionKeyCount)
        return QStringLiteral("F%1").arg(keyId - kKeyF1 + 1);
    // Ids between 0x10FFFF and the key plane are no code points; they fall through to the hex
    // label.
    if (keyId > 0 && keyId < kKeyPlaneBase && keyId <= 0x10FFFF)
        return characterLabel(char32_t(keyId));
    // Ids above the key plane go back to their Qt code first, which is how CapsLock finds its
    // name.
    if (const std::optional<int> qtKey = qtKeyForLogicalKeyId(keyId)) {
        for (const auto& [key, name] : kQtKeyNames) {
            if (key == *qtKey)
                return QString::fromLatin1(name);
        }
    }
    // A key we have no name for still needs a readable, distinct label.
    return QStringLiteral("0x") + QString::number(keyId, 16).toUpper();
}

} // namespace korvane
