/*
 * Decides whether a write to a pinned note may go ahead by comparing the row before and after it,
 * and throws when it may not. Other tables pass at once. The check for a second live note comes
 * first, since it also covers new rows, which have no earlier revision to compare.
 */
#include "local_backend/pinned_note_revision.h"

#include "database/sqlite/statement.h"
#include "local_backend/rest_error.h"
#include "local_backend/table_catalog.h"

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

bool isLive(const StoredRow& row)
{
    return row.value(u"deleted_at"_s).isNull();
}

// Another live note of the same project than `row`.
bool hasOtherLiveNote(Connection& connection, const StoredRow& row)
{
    Statement query(connection, u"SELECT 1 FROM project_pinned_info WHERE project_id = ?1 AND id <> ?2"
                                " AND deleted_at IS NULL LIMIT 1"_s);
    query.bindAll({row.value(u"project_id"_s), row.value(u"id"_s)});
    return query.step();
}

bool changesStoredNote(const StoredRow& before, const StoredRow& after)
{
    return after.value(u"revision"_s).toInteger() != before.value(u"revision"_s).toInteger()
        || after.text(u"body"_s) != before.text(u"body"_s) || isLive(after) != isLive(before);
}

} // namespace

void requirePinnedNoteRevision(Connection& connection, const SyncTable& table, const std::optional<StoredRow>& before,
                               const StoredRow& after)
{
    if (table.name != u"project_pinned_info"_s)
        return;
    // True for a new live row and for a deleted one brought back. An edit of a note that is
    // already live skips the query.
    const bool startsLiveNote = isLive(after) && (!before || !isLive(*before));
    if (startsLiveNote && hasOtherLiveNote(connection, after))
        throw RestError::raised(u"pinned_info_conflict"_s);
    if (!before)
        return;
    const qint64 stored = before->value(u"revision"_s).toInteger();
    // With revision 4 stored, a changed body must arrive with revision 5; 4 or 6 is refused.
    // Repeating the stored row changes nothing and passes.
    if (changesStoredNote(*before, after) && after.value(u"revision"_s).toInteger() != stored + 1)
        throw RestError::raised(u"pinned_info_conflict"_s);
}

} // namespace korvane
