/*
 * Works out which tables a batch of writes touches once the schema's foreign-key actions are
 * counted in. A fixed rule list drives a worklist that follows deletes from table to table until
 * nothing new is marked.
 */
#include "database/table_update.h"

namespace korvane {

namespace {

struct PropagationRule
{
    const char* deletedIn;
    const char* alsoMarks;
    TableUpdate::Kind as;
};

// One rule per REFERENCES clause: ON DELETE CASCADE marks the referring table as
// deleted from, ON DELETE SET NULL as updated.
constexpr PropagationRule kRules[] = {
    {"projects", "sections", TableUpdate::Kind::Delete},
    {"projects", "tasks", TableUpdate::Kind::Update},
    {"sections", "tasks", TableUpdate::Kind::Update},
    {"tasks", "task_labels", TableUpdate::Kind::Delete},
    {"labels", "task_labels", TableUpdate::Kind::Delete},
    {"tasks", "activity_log", TableUpdate::Kind::Update},
    {"projects", "project_members", TableUpdate::Kind::Delete},
    {"tasks", "task_check_items", TableUpdate::Kind::Delete},
    {"tasks", "task_comments", TableUpdate::Kind::Delete},
    {"task_comments", "task_comment_mentions", TableUpdate::Kind::Delete},
    {"tasks", "task_comment_mentions", TableUpdate::Kind::Delete},
    {"projects", "project_pinned_info", TableUpdate::Kind::Delete},
};

} // namespace

// A delete in projects yields projects, sections, tasks, project_members and project_pinned_info;
// tasks is only marked as updated, so its own rules do not fire and task_labels stays out.
QSet<QString> propagateWrites(const QList<TableUpdate>& updates)
{
    // Keyed by table and kind, so a table already marked as updated can still be marked as deleted
    // from. Skipping known pairs also ends the loop if rules form a cycle.
    QSet<TableUpdate> seen(updates.cbegin(), updates.cend());
    QList<TableUpdate> pending = updates;
    while (!pending.isEmpty()) {
        const TableUpdate update = pending.takeLast();
        // An Unknown write may have been a delete, so it is followed like one.
        if (update.kind != TableUpdate::Kind::Delete && update.kind != TableUpdate::Kind::Unknown)
            continue;
        for (const PropagationRule& rule : kRules) {
            if (update.table != QLatin1String(rule.deletedIn))
                continue;
            const TableUpdate marked{QString::fromLatin1(rule.alsoMarks), rule.as};
            if (!seen.contains(marked)) {
                seen.insert(marked);
                pending.append(marked);
            }
        }
    }
    QSet<QString> tables;
    for (const TableUpdate& update : seen)
        tables.insert(update.table);
    return tables;
}

} // namespace korvane
