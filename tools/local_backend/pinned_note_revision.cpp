#include "local_backend/pinned_note_revision.h"

#include "local_backend/rest_error.h"
#include "local_backend/table_catalog.h"

namespace korvane {

using namespace Qt::Literals::StringLiterals;

void requirePinnedNoteRevision(const SyncTable& table, const std::optional<StoredRow>& before, const StoredRow& after)
{
    if (table.name != u"project_pinned_info"_s || !before)
        return;
    const qint64 stored = before->value(u"revision"_s).toInteger();
    const qint64 written = after.value(u"revision"_s).toInteger();
    const bool changed = written != stored || after.text(u"body"_s) != before->text(u"body"_s);
    if (changed && written != stored + 1)
        throw RestError::raised(u"pinned_info_conflict"_s);
}

} // namespace korvane
