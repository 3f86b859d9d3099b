#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

struct DailyDigestText
{
    QString title;
    QString body;
};

// The morning summary: how many tasks are due today and how many are overdue, with
// up to three of their titles (overdue first).
DailyDigestText dailyDigestText(int overdue, const QStringList& titles, int today);

} // namespace korvane
