#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>

namespace korvane {

// One finished HTTP answer.
struct BackendReply
{
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    static BackendReply json(int status, const QJsonValue& value);
    // JSON text already written (e.g. with keys in a chosen order).
    static BackendReply jsonText(int status, const QByteArray& text);
    static BackendReply empty(int status);
    void setHeader(const QByteArray& name, const QByteArray& value);
};

} // namespace korvane
