#pragma once

#include "shared/util/accent_color.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// A ready-made accent. The first has no colour: it stands for the theme's own accent.
struct AccentPreset
{
    QString label;
    std::optional<AccentColor> color;
};

// The ten presets in display order.
QList<AccentPreset> accentPresets();
// The colour a preset's swatch is painted in (the theme's teal for the colourless one).
AccentColor accentPresetSwatch(const AccentPreset& preset);
// Selected when it has no colour and there is no user accent, or its colour is the user's.
bool isAccentPresetSelected(const AccentPreset& preset, const std::optional<AccentColor>& userAccent);
// A user accent that no preset's colour equals (the theme's teal included).
bool isCustomAccent(const std::optional<AccentColor>& userAccent);

} // namespace korvane
