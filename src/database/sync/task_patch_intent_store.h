#pragma once

#include "database/sync/stored_patch_intent.h"

#include <QList>
#include <QStringList>

namespace korvane {

class Connection;

// The upload's access to the local task_patch_intents table, on the connection the
// sync client hands to the connector.
class TaskPatchIntentStore
{
public:
    explicit TaskPatchIntentStore(Connection& connection)
        : m_connection(connection)
    {
    }

    // Oldest first, ties by id.
    QList<StoredPatchIntent> intentsFor(const QString& taskId);
    void remove(const QStringList& ids);

private:
    Connection& m_connection;
};

} // namespace korvane
