/*
 * Describes, table by table, the columns and indexes of the data that syncs with the backend. One
 * private builder writes the whole description as a nested literal, and the public accessor runs
 * it once and hands out the same constant object on each call. Columns use three storage types:
 * flags such as is_completed and moments such as created_at are Integer, names and references to
 * other rows are Text, and Real serves just habits.target and habit_entries.value. The upload code
 * depends on these names and on flags being integers, so a change here can need a matching change
 * in its tables.
 */
#include "features/sync/domain/power_sync_schema.h"

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// Each entry is positional: table name, then column list, then index list. An index is itself a
// name followed by the list of columns it covers, so {u"due_date"_s, {u"due_date"_s}} is an index
// called due_date over the column due_date. profiles and notification_prefs pass an empty index
// list, while tasks has six indexes. An indexed column must also stand in the column list of the
// same table. No entry lists an id column. The outermost braces build the SyncSchema, the next
// pair its list of tables, and the order of entries becomes the order of that list.
SyncSchema buildPowerSyncSchema()
{
    // Each index is ascending on one column and named after it.
    return SyncSchema{{
        {u"projects"_s,
         {{u"name"_s, SyncColumnType::Text}, {u"color"_s, SyncColumnType::Text}, {u"is_favorite"_s, SyncColumnType::Integer}, {u"is_archived"_s, SyncColumnType::Integer}, {u"is_event"_s, SyncColumnType::Integer}, {u"sort_order"_s, SyncColumnType::Integer}, {u"created_at"_s, SyncColumnType::Integer}, {u"updated_at"_s, SyncColumnType::Integer}, {u"user_id"_s, SyncColumnType::Text}},
         {{u"user_id"_s, {u"user_id"_s}}}},
        {u"labels"_s,
         {{u"name"_s, SyncColumnType::Text}, {u"color"_s, SyncColumnType::Text}, {u"created_at"_s, SyncColumnType::Integer}, {u"updated_at"_s, SyncColumnType::Integer}, {u"user_id"_s, SyncColumnType::Text}},
         {{u"user_id"_s, {u"user_id"_s}}}},
        {u"tasks"_s,
         {{u"title"_s, SyncColumnType::Text}, {u"note"_s, SyncColumnType::Text}, {u"due_date"_s, SyncColumnType::Integer}, {u"deadline"_s, SyncColumnType::Integer}, {u"reminder_at"_s, SyncColumnType::Integer}, {u"ends_at"_s, SyncColumnType::Integer}, {u"recurrence_rule"_s, SyncColumnType::Text}, {u"project_id"_s, SyncColumnType::Text}, {u"section_id"_s, SyncColumnType::Text}, {u"priority"_s, SyncColumnType::Integer}, {u"is_completed"_s, SyncColumnType::Integer}, {u"is_archived"_s, SyncColumnType::Integer}, {u"sort_order"_s, SyncColumnType::Integer}, {u"created_at"_s, SyncColumnType::Integer}, {u"updated_at"_s, SyncColumnType::Integer}, {u"completed_at"_s, SyncColumnType::Integer}, {u"deleted_at"_s, SyncColumnType::Integer}, {u"user_id"_s, SyncColumnType::Text}, {u"assignee_user_id"_s, SyncColumnType::Text}, {u"location"_s, SyncColumnType::Text}, {u"fee_amount"_s, SyncColumnType::Integer}, {u"fee_currency"_s, SyncColumnType::Text}, {u"revision"_s, SyncColumnType::Integer}, {u"updated_by_user_id"_s, SyncColumnType::Text}},
         {{u"user_id"_s, {u"user_id"_s}}, {u"project_id"_s, {u"project_id"_s}}, {u"section_id"_s, {u"section_id"_s}}, {u"due_date"_s, {u"due_date"_s}}, {u"assignee_user_id"_s, {u"assignee_user_id"_s}}, {u"is_archived"_s, {u"is_archived"_s}}}},
        {u"sections"_s,
         {{u"project_id"_s, SyncColumnType::Text}, {u"name"_s, SyncColumnType::Text}, {u"sort_order"_s, SyncColumnType::Integer}, {u"is_collapsed"_s, SyncColumnType::Integer}, {u"created_at"_s, SyncColumnType::Integer}, {u"updated_at"_s, SyncColumnType::Integer}, {u"deleted_at"_s, SyncColumnType::Integer}, {u"user_id"_s, SyncColumnType::Text}},
         {{u"project_id"_s, {u"project_id"_s}}}},
        {u"task_labels"_s,
         {{u"task_id"_s, SyncColumnType::Text}, {u"label_id"_s, SyncColumnType::Text}},
         {{u"task_id"_s, {u"task_id"_s}}, {u"label_id"_s, {u"label_id"_s}}}},
        {u"profiles"_s,
         {{u"email"_s, SyncColumnType::Text}, {u"display_name"_s, SyncColumnType::Text}, {u"avatar_url"_s, SyncColumnType::Text}, {u"view_prefs"_s, SyncColumnType::Text}},
         {}},
        {u"project_members"_s,
         {{u"project_id"_s, SyncColumnType::Text}, {u"user_id"_s, SyncColumnType::Text}, {u"role"_s, SyncColumnType::Text}, {u"created_at"_s, SyncColumnType::Integer}},
         {{u"project_id"_s, {u"project_id"_s}}, {u"user_id"_s, {u"user_id"_s}}}},
        {u"task_check_items"_s,
         {{u"task_id"_s, SyncColumnType::Text}, {u"project_id"_s, SyncColumnType::Text}, {u"user_id"_s, SyncColumnType::Text}, {u"title"_s, SyncColumnType::Text}, {u"due_date"_s, SyncColumnType::Integer}, {u"priority"_s, SyncColumnType::Integer}, {u"is_completed"_s, SyncColumnType::Integer}, {u"sort_order"_s, SyncColumnType::Integer}, {u"created_at"_s, SyncColumnType::Integer}, {u"updated_at"_s, SyncColumnType::Integer}, {u"deleted_at"_s, SyncColumnType::Integer}},
         {{u"task_id"_s, {u"task_id"_s}}, {u"project_id"_s, {u"project_id"_s}}, {u"user_id"_s, {u"user_id"_s}}}},
        {u"task_comments"_s,
         {{u"task_id"_s, SyncColumnType::Text}, {u"project_id"_s, SyncColumnType::Text}, {u"user_id"_s, SyncColumnType::Text}, {u"body"_s, SyncColumnType::Text}, {u"created_at"_s, SyncColumnType::Integer}, {u"updated_at"_s, SyncColumnType::Integer}, {u"deleted_at"_s, SyncColumnType::Integer}},
         {{u"task_id"_s, {u"task_id"_s}}, {u"project_id"_s, {u"project_id"_s}}, {u"user_id"_s, {u"user_id"_s}}}},
        {u"habits"_s,
         {{u"name"_s, SyncColumnType::Text}, {u"question"_s, SyncColumnType::Text}, {u"color"_s, SyncColumnType::Text}, {u"type"_s, SyncColumnType::Integer}, {u"unit"_s, SyncColumnType::Text}, {u"target"_s, SyncColumnType::Real}, {u"target_type"_s, SyncColumnType::Integer}, {u"freq_numerator"_s, SyncColumnType::Integer}, {u"freq_denominator"_s, SyncColumnType::Integer}, {u"reminder_minutes"_s, SyncColumnType::Integer}, {u"notes"_s, SyncColumnType::Text}, {u"sort_order"_s, SyncColumnType::Integer}, {u"is_archived"_s, SyncColumnType::Integer}, {u"created_at"_s, SyncColumnType::Integer}, {u"updated_at"_s, SyncColumnType::Integer}, {u"user_id"_s, SyncColumnType::Text}},
         {{u"user_id"_s, {u"user_id"_s}}}},
        {u"habit_entries"_s,
         {{u"habit_id"_s, SyncColumnType::Text}, {u"date_key"_s, SyncColumnType::Integer}, {u"value"_s, SyncColumnType::Real}, {u"created_at"_s, SyncColumnType::Integer}, {u"updated_at"_s, SyncColumnType::Integer}, {u"user_id"_s, SyncColumnType::Text}},
         {{u"habit_id"_s, {u"habit_id"_s}}, {u"date_key"_s, {u"date_key"_s}}}},
        {u"task_comment_mentions"_s,
         {{u"comment_id"_s, SyncColumnType::Text}, {u"task_id"_s, SyncColumnType::Text}, {u"project_id"_s, SyncColumnType::Text}, {u"mentioned_user_id"_s, SyncColumnType::Text}, {u"mentioned_by_user_id"_s, SyncColumnType::Text}, {u"display_label"_s, SyncColumnType::Text}, {u"created_at"_s, SyncColumnType::Integer}, {u"updated_at"_s, SyncColumnType::Integer}, {u"read_at"_s, SyncColumnType::Integer}, {u"deleted_at"_s, SyncColumnType::Integer}},
         {{u"comment_id"_s, {u"comment_id"_s}}, {u"task_id"_s, {u"task_id"_s}}, {u"project_id"_s, {u"project_id"_s}}, {u"mentioned_user_id"_s, {u"mentioned_user_id"_s}}}},
        {u"project_pinned_info"_s,
         {{u"project_id"_s, SyncColumnType::Text}, {u"body"_s, SyncColumnType::Text}, {u"revision"_s, SyncColumnType::Integer}, {u"created_by"_s, SyncColumnType::Text}, {u"updated_by"_s, SyncColumnType::Text}, {u"created_at"_s, SyncColumnType::Integer}, {u"updated_at"_s, SyncColumnType::Integer}, {u"deleted_at"_s, SyncColumnType::Integer}},
         {{u"project_id"_s, {u"project_id"_s}}}},
        {u"attachments"_s,
         {{u"task_id"_s, SyncColumnType::Text}, {u"comment_id"_s, SyncColumnType::Text}, {u"project_id"_s, SyncColumnType::Text}, {u"uploaded_by_user_id"_s, SyncColumnType::Text}, {u"file_name"_s, SyncColumnType::Text}, {u"mime_type"_s, SyncColumnType::Text}, {u"size_bytes"_s, SyncColumnType::Integer}, {u"sha256"_s, SyncColumnType::Text}, {u"status"_s, SyncColumnType::Text}, {u"created_at"_s, SyncColumnType::Integer}, {u"updated_at"_s, SyncColumnType::Integer}, {u"deleted_at"_s, SyncColumnType::Integer}},
         {{u"task_id"_s, {u"task_id"_s}}, {u"project_id"_s, {u"project_id"_s}}}},
        {u"notifications"_s,
         {{u"user_id"_s, SyncColumnType::Text}, {u"type"_s, SyncColumnType::Text}, {u"actor_user_id"_s, SyncColumnType::Text}, {u"project_id"_s, SyncColumnType::Text}, {u"task_id"_s, SyncColumnType::Text}, {u"comment_id"_s, SyncColumnType::Text}, {u"title"_s, SyncColumnType::Text}, {u"body"_s, SyncColumnType::Text}, {u"payload"_s, SyncColumnType::Text}, {u"dedupe_key"_s, SyncColumnType::Text}, {u"created_at"_s, SyncColumnType::Integer}, {u"read_at"_s, SyncColumnType::Integer}, {u"archived_at"_s, SyncColumnType::Integer}, {u"deleted_at"_s, SyncColumnType::Integer}},
         {{u"user_id"_s, {u"user_id"_s}}, {u"created_at"_s, {u"created_at"_s}}}},
        {u"notification_prefs"_s,
         {{u"push_enabled"_s, SyncColumnType::Integer}, {u"mentions"_s, SyncColumnType::Integer}, {u"assignments"_s, SyncColumnType::Integer}, {u"comments"_s, SyncColumnType::Integer}, {u"membership"_s, SyncColumnType::Integer}, {u"show_preview"_s, SyncColumnType::Integer}, {u"muted_project_ids"_s, SyncColumnType::Text}, {u"updated_at"_s, SyncColumnType::Integer}},
         {}},
        {u"task_edit_conflicts"_s,
         {{u"task_id"_s, SyncColumnType::Text}, {u"project_id"_s, SyncColumnType::Text}, {u"user_id"_s, SyncColumnType::Text}, {u"base_revision"_s, SyncColumnType::Integer}, {u"current_revision"_s, SyncColumnType::Integer}, {u"attempted_patch"_s, SyncColumnType::Text}, {u"created_at"_s, SyncColumnType::Integer}, {u"resolved_at"_s, SyncColumnType::Integer}, {u"resolution"_s, SyncColumnType::Text}, {u"deleted_at"_s, SyncColumnType::Integer}},
         {{u"task_id"_s, {u"task_id"_s}}, {u"user_id"_s, {u"user_id"_s}}}},
        {u"filters"_s,
         {{u"user_id"_s, SyncColumnType::Text}, {u"name"_s, SyncColumnType::Text}, {u"query"_s, SyncColumnType::Text}, {u"sort_order"_s, SyncColumnType::Integer}, {u"created_at"_s, SyncColumnType::Integer}, {u"updated_at"_s, SyncColumnType::Integer}, {u"deleted_at"_s, SyncColumnType::Integer}},
         {{u"user_id"_s, {u"user_id"_s}}}},
        {u"activity_log"_s,
         {{u"type"_s, SyncColumnType::Text}, {u"task_id"_s, SyncColumnType::Text}, {u"project_id"_s, SyncColumnType::Text}, {u"user_id"_s, SyncColumnType::Text}, {u"payload"_s, SyncColumnType::Text}, {u"created_at"_s, SyncColumnType::Integer}},
         {{u"user_id"_s, {u"user_id"_s}}, {u"project_id"_s, {u"project_id"_s}}, {u"task_id"_s, {u"task_id"_s}}, {u"created_at"_s, {u"created_at"_s}}}},
    }};
}

} // namespace

// Table and column names are plain strings that the compiler can't check against their other uses,
// so keep them in step by hand. A new 0/1 flag column must also be entered in booleanColumns() in
// upload_groups.cpp, or coerceUploadBooleans() leaves it a number: tasks.is_completed is listed
// there and goes out as true or false. A renamed tasks column may also appear in
// taskColumnsOfPatchField(), which maps "fee" to fee_amount and fee_currency. Tables named in
// ownedTables() have a user_id column here, except task_labels, which hasUserIdColumn() singles
// out for that reason.
const SyncSchema& powerSyncSchema()
{
    // Built on the first call, not at program start, so code that runs during the initialisation
    // of other globals can already ask for the schema. The language runs the initialiser of a
    // local static once even when several threads make the first call together: one builds and the
    // others wait for it. Later calls skip the build. If the builder throws, for instance for lack
    // of memory, the variable stays uninitialised and the next call tries again. Being const, the
    // object keeps the same content for every caller afterwards.
    static const SyncSchema schema = buildPowerSyncSchema();
    // The reference stays valid until static objects are destroyed at program exit, so a caller
    // may hold on to it instead of copying 19 tables with their column and index lists. Code that
    // needs a different or longer list has to copy the schema first and change the copy.
    return schema;
}

} // namespace korvane
