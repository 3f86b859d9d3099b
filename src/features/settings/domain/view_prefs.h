#pragma once

#include "shared/util/accent_color.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace korvane {

// The key of the accent colour in a profile's view preferences.
inline const QString kAccentColorViewPrefKey = QStringLiteral("accentColor");
// The key of the user's project templates, an array of template objects with an "id".
inline const QString kProjectTemplatesViewPrefKey = QStringLiteral("projectTemplates");

// The view preferences of a profile (JSON text) as an object: none or the empty
// text is an empty object; text that is not a JSON object is none, so a writer can
// tell "nothing stored yet" from "something it cannot read".
std::optional<QJsonObject> parseViewPrefs(const std::optional<QString>& text);

// The same for readers: unreadable text reads as an empty object.
QJsonObject decodeJsonMap(const std::optional<QString>& text);

// The accent colour stored under "accentColor", or none when it is absent or
// unreadable. A whole number is read by its decimal text.
std::optional<AccentColor> decodeAccentFromViewPrefs(const std::optional<QString>& text);

} // namespace korvane
