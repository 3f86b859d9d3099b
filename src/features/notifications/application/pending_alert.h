#pragma once

#include <QDateTime>
#include <QString>

namespace korvane {

// One notification waiting for its time.
struct PendingAlert
{
    int id = 0;
    QString title;
    QString body;
    QString payload;
    QDateTime when;

    bool operator==(const PendingAlert&) const = default;
};

} // namespace korvane
