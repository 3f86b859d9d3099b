#pragma once

#include "database/korvane_database.h"

#include <QDateTime>
#include <QString>

namespace korvane {

// Sample content for previews and tests: a small signed-in workspace: projects (two favourites), a favourite label and
// tasks due today, overdue, later and undated.
struct ShellSampleData
{
    QString workProjectId;
    QString homeProjectId;
};

ShellSampleData insertShellSampleData(KorvaneDatabase& db, const QString& userId, const QDateTime& now);

} // namespace korvane
