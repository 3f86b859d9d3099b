#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace korvane {

// One HTTP request as the backend's handlers see it: header names in lower case,
// query parameters already decoded ("+" read as a space), in their order.
struct BackendRequest
{
    QByteArray method;
    QString path;
    QList<QPair<QString, QString>> query;
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;
    // The peer's address as text (empty when not known).
    QString sourceAddress;

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    bool hasHeader(const QByteArray& name) const { return headers.contains(name.toLower()); }
    QString queryValue(const QString& name) const;
    bool hasQuery(const QString& name) const;
    // The token of "Authorization: <scheme> <token>", or empty when the scheme differs.
    QString authorization(const QByteArray& scheme) const;
};

} // namespace korvane
