#pragma once

#include "database/tables/task_edit_conflicts_table.h"

namespace korvane {

class KorvaneDatabase;

// Carries out the three ways out of an edit conflict the server reported.
class TaskConflictController
{
public:
    explicit TaskConflictController(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    // Sends the local values up again on top of what the server holds now, applies
    // them to the task and closes every open conflict of the task. Nothing to apply,
    // or the task is gone: only this conflict is dismissed. A value of the wrong type
    // fails the whole choice and changes nothing.
    void keepMine(const TaskEditConflictEntry& conflict) const;
    // Closes every open conflict of the task; the task keeps the server's values.
    void keepServer(const TaskEditConflictEntry& conflict) const;
    // Closes only this conflict.
    void dismiss(const TaskEditConflictEntry& conflict) const;

private:
    KorvaneDatabase& m_db;
};

} // namespace korvane
