#include "features/settings/domain/logical_key.h"

#include <QChar>
#include <Qt>

#include <array>
#include <utility>

namespace korvane {

namespace {

// Keys whose identifiers the stored overrides fix, with the Qt key each maps back to.
constexpr std::array<std::pair<int, qint64>, 10> kNamedKeys{{
    {Qt::Key_Backspace, kKeyBackspace},
    {Qt::Key_Tab, kKeyTab},
    {Qt::Key_Return, kKeyEnter},
    {Qt::Key_Escape, kKeyEscape},
    {Qt::Key_Delete, kKeyDelete},
    {Qt::Key_Down, kKeyArrowDown},
    {Qt::Key_Left, kKeyArrowLeft},
    {Qt::Key_Right, kKeyArrowRight},
    {Qt::Key_Up, kKeyArrowUp},
    {Qt::Key_Space, kKeySpace},
}};

// Qt codes of keys without a character start here; below are code points.
constexpr int kQtSpecialKeyBase = 0x01000000;
constexpr int kQtSpecialKeyEnd = 0x02000000;
constexpr char32_t kMaxCodePoint = 0x10FFFF;

std::optional<qint64> namedKeyId(int qtKey)
{
    // Qt reports Shift+Tab as Backtab and the keypad's Enter apart from Return; a
    // binding is the key plus its modifiers, so both name the same key.
    if (qtKey == Qt::Key_Backtab)
        return kKeyTab;
    if (qtKey == Qt::Key_Enter)
        return kKeyEnter;
    for (const auto& [key, id] : kNamedKeys) {
        if (key == qtKey)
            return id;
    }
    return std::nullopt;
}

} // namespace

qint64 characterKeyId(char32_t character)
{
    return qint64(QChar::toLower(character));
}

qint64 functionKeyId(int number)
{
    return kKeyF1 + (number - 1);
}

std::optional<qint64> logicalKeyIdForQtKey(int qtKey)
{
    if (qtKey <= 0 || qtKey == Qt::Key_unknown || qtKey >= kQtSpecialKeyEnd)
        return std::nullopt;
    if (const std::optional<qint64> named = namedKeyId(qtKey))
        return named;
    if (qtKey < kQtSpecialKeyBase)
        return qtKey <= int(kMaxCodePoint) ? std::optional<qint64>(characterKeyId(char32_t(qtKey))) : std::nullopt;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35)
        return functionKeyId(qtKey - Qt::Key_F1 + 1);
    return kKeyPlaneBase + qtKey;
}

std::optional<int> qtKeyForLogicalKeyId(qint64 keyId)
{
    for (const auto& [key, id] : kNamedKeys) {
        if (id == keyId)
            return key;
    }
    if (keyId >= kKeyF1 && keyId < kKeyF1 + kFunctionKeyCount)
        return int(Qt::Key_F1 + (keyId - kKeyF1));
    if (keyId >= kKeyPlaneBase + kQtSpecialKeyBase && keyId < kKeyPlaneBase + Qt::Key_unknown)
        return int(keyId - kKeyPlaneBase);
    if (keyId > 0 && keyId <= qint64(kMaxCodePoint)) {
        // Qt names letter keys by their upper-case character. Latin-1 letters whose
        // upper case lies outside Latin-1 (ÿ, µ) keep their own code, as Qt does.
        const char32_t character = char32_t(keyId);
        const char32_t upper = QChar::toUpper(character);
        return int(character <= 0xFF && upper > 0xFF ? character : upper);
    }
    return std::nullopt;
}

} // namespace korvane
