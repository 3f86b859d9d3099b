#pragma once

#include <QtGlobal>

#include <optional>

namespace korvane {

// Logical key identifiers as stored in the shortcut overrides; they must stay
// stable. A key that types a character is the code point of its unshifted
// lower-case character; a key without one lives above kKeyPlaneBase.
constexpr qint64 kKeyPlaneBase = 0x100000000LL;

constexpr qint64 kKeySpace = 0x20;
constexpr qint64 kKeyBackspace = kKeyPlaneBase + 0x08;
constexpr qint64 kKeyTab = kKeyPlaneBase + 0x09;
constexpr qint64 kKeyEnter = kKeyPlaneBase + 0x0D;
constexpr qint64 kKeyEscape = kKeyPlaneBase + 0x1B;
constexpr qint64 kKeyDelete = kKeyPlaneBase + 0x7F;
constexpr qint64 kKeyArrowDown = kKeyPlaneBase + 0x301;
constexpr qint64 kKeyArrowLeft = kKeyPlaneBase + 0x302;
constexpr qint64 kKeyArrowRight = kKeyPlaneBase + 0x303;
constexpr qint64 kKeyArrowUp = kKeyPlaneBase + 0x304;
// F1 … F35 follow one another from here (F2 is stored as 0x100000802).
constexpr qint64 kKeyF1 = kKeyPlaneBase + 0x801;
constexpr int kFunctionKeyCount = 35;

// The identifier of a character key: its lower-case code point.
qint64 characterKeyId(char32_t character);
// F1 … F35; `number` is 1-based.
qint64 functionKeyId(int number);

// The identifier of a Qt::Key, as a key event reports it: character keys by their
// lower-case code point, the keys named above by their fixed identifiers, and any
// other Qt key by kKeyPlaneBase plus its Qt code. None for Qt::Key_unknown.
std::optional<qint64> logicalKeyIdForQtKey(int qtKey);

// The Qt::Key of an identifier, or none for an identifier that Qt has no key for.
std::optional<int> qtKeyForLogicalKeyId(qint64 keyId);

} // namespace korvane
