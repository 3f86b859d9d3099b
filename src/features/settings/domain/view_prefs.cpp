/*
 * Reads a profile's stored view preferences from JSON text. Parsing keeps absent text, which is an
 * empty object, apart from unreadable text, which is none; decodeJsonMap folds both into an empty
 * object, and the accent lookup builds on that.
 */
#include "features/settings/domain/view_prefs.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QVariant>

namespace korvane {

namespace {

// A string passes unchanged and an integer such as 112233 becomes "112233"; other JSON types give
// none, which goes on to parseHex as it is.
std::optional<QString> textForm(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    // Only a JSON integer has a decimal text of digits alone; a fraction never reads
    // as six hexadecimal digits.
    if (value.isDouble() && value.toVariant().typeId() == QMetaType::LongLong)
        return QString::number(value.toInteger());
    return std::nullopt;
}

} // namespace

std::optional<QJsonObject> parseViewPrefs(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QJsonObject decodeJsonMap(const std::optional<QString>& text)
{
    return parseViewPrefs(text).value_or(QJsonObject());
}

std::optional<AccentColor> decodeAccentFromViewPrefs(const std::optional<QString>& text)
{
    const QJsonObject prefs = decodeJsonMap(text);
    const auto found = prefs.constFind(kAccentColorViewPrefKey);
    if (found == prefs.constEnd())
        return std::nullopt;
    return AccentColor::parseHex(textForm(*found));
}

} // namespace korvane
