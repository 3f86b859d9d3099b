/*
 * Builds finished HTTP answers: JSON written from a value, JSON taken as ready text, or a bare
 * status. The two JSON builders set the content type themselves, and setHeader then adds to or
 * replaces what a builder put there.
 */
#include "local_backend/backend_reply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvane {

BackendReply BackendReply::json(int status, const QJsonValue& value)
{
    BackendReply reply;
    reply.status = status;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    if (value.isObject())
        reply.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        reply.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else {
        // A scalar: wrap it in an array and cut the brackets off again.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // A JSON document has an object or array at its top, so the string a is written as ["a"]
        // and cut to "a", and null goes through [null].
        reply.body = wrapped.mid(1, wrapped.size() - 2);
    }
    return reply;
}

BackendReply BackendReply::jsonText(int status, const QByteArray& text)
{
    BackendReply reply;
    reply.status = status;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    reply.body = text;
    return reply;
}

BackendReply BackendReply::empty(int status)
{
    BackendReply reply;
    reply.status = status;
    return reply;
}

void BackendReply::setHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& header : headers) {
        // Names match in any case, so setting content-type replaces the Content-Type of a JSON
        // reply instead of sending two.
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    headers.append(qMakePair(name, value));
}

} // namespace korvane
