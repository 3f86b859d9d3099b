#pragma once

#include <QDate>
#include <QString>

namespace korvane {

class KorvaneDatabase;
class ScreenshotRegistry;

// About forty everyday tasks around `today`: overdue, today, the next weeks, several
// projects and labels, some recurring, timed, with deadlines and completed.
void insertTaskSampleData(KorvaneDatabase& db, const QString& userId, const QDate& today);

// The task rows in each of their states, the list screens and their empty states.
void registerTaskScreenshotScenes(ScreenshotRegistry& registry);

} // namespace korvane
