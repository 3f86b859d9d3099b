/*
 * Converts the recent places between a list and its stored JSON, decides which locations belong in
 * it, and moves a visited one to the front.
 */
#include "features/search/domain/recent_views.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace korvane {

QStringList decodeRecentViews(const std::optional<QString>& stored)
{
    if (!stored || stored->isEmpty())
        return {};
    // Broken JSON gives a null document, which is not an array and so also reads as empty.
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8());
    if (!document.isArray())
        return {};
    QStringList views;
    for (const QJsonValue& value : document.array())
        views.append(value.toVariant().toString());
    return views;
}

QString encodeRecentViews(const QStringList& locations)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(locations)).toJson(QJsonDocument::Compact));
}

bool isRecordableLocation(const QString& location)
{
    static const QStringList pages{
        QStringLiteral("/inbox"),  QStringLiteral("/today"),   QStringLiteral("/upcoming"), QStringLiteral("/assigned"),
        QStringLiteral("/archive"), QStringLiteral("/browse"), QStringLiteral("/projects"), QStringLiteral("/labels"),
        QStringLiteral("/filters"), QStringLiteral("/reports"), QStringLiteral("/habits"),
    };
    // Pages must match whole: "/today?x" is refused, while "/projects/7?x" passes by its prefix.
    if (pages.contains(location))
        return true;
    if (location.startsWith(QLatin1String("/projects/")) || location.startsWith(QLatin1String("/labels/")))
        return true;
    return location.startsWith(QLatin1String("/habits/")) && !location.endsWith(QLatin1String("/edit"));
}

QStringList withRecentView(const QStringList& views, const QString& location)
{
    // Starting with location and skipping it below moves a known place: [A, B, C] and B give [B,
    // A, C]. With ten others stored, the size test drops the last.
    QStringList updated{location};
    for (const QString& view : views) {
        if (view != location && updated.size() < kMaxRecentViews)
            updated.append(view);
    }
    return updated;
}

} // namespace korvane
