#pragma once

#include "database/sync/worker_row_read_back.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <optional>

namespace korvane {

// What one commit of a worker connection changed, as the window's connection needs
// it to update its lists incrementally: the tables (view names), the rowids written
// per synced table, and how many times the commit stepped each change counter
// (rows of sync_table_versions by rowid), so that the change watcher can tell these
// writes from those of other processes.
struct CommittedChanges
{
    QStringList tables;
    QHash<QString, QSet<qint64>> rowIds;
    QHash<qint64, int> counterSteps;
    // The rows the worker read back after this commit and those posted with it.
    std::optional<ReadBackRows> readBack;

    bool isEmpty() const { return tables.isEmpty() && counterSteps.isEmpty(); }
};

} // namespace korvane
