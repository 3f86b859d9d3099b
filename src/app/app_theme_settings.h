#pragma once

#include <QString>

namespace korvane {

class KorvaneDatabase;
class ProviderScope;

// Applies the theme the settings ask for, unless `appliedKey` names it already: the
// mode (light, dark, or the desktop's, dark when `systemPrefersDark`), the accent
// colour and the text scale. Returns the key of the theme now applied.
QString applyThemeSettings(ProviderScope& scope, KorvaneDatabase& db, bool systemPrefersDark, const QString& appliedKey);

} // namespace korvane
