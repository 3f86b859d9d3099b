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
    static BackendReply empty(int status);
    void setHeader(const QByteArray& name, const QByteArray& value);
};

} // namespace korvane
