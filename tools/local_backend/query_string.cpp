/*
 * Cuts the raw bytes at "&" and "=" before decoding them, so an encoded separator stays part of
 * its name or value.
 */
#include "local_backend/query_string.h"

namespace korvane {

namespace {

QString decodeComponent(QByteArray part)
{
    // Done before percent-decoding; afterwards, a plus from "%2B" would become a space too.
    part.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
}

} // namespace

QList<QPair<QString, QString>> parseQueryString(const QByteArray& raw)
{
    QList<QPair<QString, QString>> pairs;
    for (const QByteArray& item : raw.split('&')) {
        if (item.isEmpty())
            continue;
        // The first "=" divides, so "a=b=c" gives "a" and "b=c".
        const qsizetype equals = item.indexOf('=');
        if (equals < 0)
            pairs.append({decodeComponent(item), QString()});
        else
            pairs.append({decodeComponent(item.left(equals)), decodeComponent(item.mid(equals + 1))});
    }
    return pairs;
}

} // namespace korvane
