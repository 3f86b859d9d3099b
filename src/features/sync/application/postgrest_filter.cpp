/*
 * Builds column filters for a query string, encoding column and value separately so that the
 * operator between them stays literal.
 */
#include "features/sync/application/postgrest_filter.h"

#include <QUrl>

namespace korvane {

namespace {

QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QString postgrestQuoted(const QString& value)
{
    QString escaped = value;
    // Backslashes are doubled first; otherwise the ones added before quotes would be doubled too.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString postgrestEqFilter(const QString& column, const QString& value)
{
    return encoded(column) + QStringLiteral("=eq.") + encoded(value);
}

QString postgrestInFilter(const QString& column, const QStringList& values)
{
    QStringList items;
    for (const QString& value : values)
        items << postgrestQuoted(value);
    // Values a and b give ("a","b") before encoding, an empty list gives ().
    return encoded(column) + QStringLiteral("=in.") + encoded(QLatin1Char('(') + items.join(QLatin1Char(',')) + QLatin1Char(')'));
}

} // namespace korvane
