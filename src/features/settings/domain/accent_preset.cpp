/*
 * Supplies the fixed accent palette and matches a user's accent against it by exact colour, where
 * a missing colour on either side means the theme's own accent.
 */
#include "features/settings/domain/accent_preset.h"

namespace korvane {

QList<AccentPreset> accentPresets()
{
    return {
        {QStringLiteral("Бирюзовый"), std::nullopt},
        {QStringLiteral("Синий"), AccentColor::fromArgb(0xFF4D8DFF)},
        {QStringLiteral("Индиго"), AccentColor::fromArgb(0xFF6366F1)},
        {QStringLiteral("Фиолетовый"), AccentColor::fromArgb(0xFFA978FF)},
        {QStringLiteral("Розовый"), AccentColor::fromArgb(0xFFFF7AB8)},
        {QStringLiteral("Красный"), AccentColor::fromArgb(0xFFF0635E)},
        {QStringLiteral("Оранжевый"), AccentColor::fromArgb(0xFFFF8A4D)},
        {QStringLiteral("Янтарный"), AccentColor::fromArgb(0xFFFFB84D)},
        {QStringLiteral("Зелёный"), AccentColor::fromArgb(0xFF2BB673)},
        {QStringLiteral("Графитовый"), AccentColor::fromArgb(0xFF64748B)},
    };
}

AccentColor accentPresetSwatch(const AccentPreset& preset)
{
    // Used for painting only; this value is no preset's colour.
    return preset.color.value_or(AccentColor::fromArgb(0xFF14B8A6));
}

bool isAccentPresetSelected(const AccentPreset& preset, const std::optional<AccentColor>& userAccent)
{
    if (!preset.color)
        return !userAccent;
    // A missing user accent gives false here before it can be dereferenced.
    return userAccent && *userAccent == *preset.color;
}

bool isCustomAccent(const std::optional<AccentColor>& userAccent)
{
    if (!userAccent)
        return false;
    // The colour 0xFF4D8DFF stops at the second preset and is not custom; 0xFF14B8A6 passes all
    // ten, because the first preset has no colour to compare.
    for (const AccentPreset& preset : accentPresets()) {
        if (preset.color && *preset.color == *userAccent)
            return false;
    }
    return true;
}

} // namespace korvane
