#pragma once

#include <QHash>
#include <QString>

namespace korvane {

class KorvaneDatabase;

// The names the in-memory index of visible tasks looks up; the tasks and their label
// links come from the in-memory copy of the task rows.
class TaskIndexReader
{
public:
    explicit TaskIndexReader(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    // Every project's name by id, archived and deleted ones included.
    QHash<QString, QString> projectNames();
    // Every label's name by id.
    QHash<QString, QString> labelNames();

private:
    KorvaneDatabase& m_db;
};

} // namespace korvane
