#pragma once

#include "local_backend/stored_row.h"

#include <optional>

namespace korvane {

class Connection;
struct SyncTable;

// The revision rule of a project's pinned note. A write that changes a stored note's
// text, revision or deletion (a save or a clear) must raise the revision by exactly
// one, that is, be based on the revision stored here; and a project has at most one
// live note, so a new live note beside another one started elsewhere is refused too.
// Otherwise another device wrote first and this write would lose its text: refused as
// "pinned_info_conflict" (400 P0001, as a raised exception arrives). A write that
// changes none of them and a replay of the write that made the stored row pass.
void requirePinnedNoteRevision(Connection& connection, const SyncTable& table, const std::optional<StoredRow>& before,
                               const StoredRow& after);

} // namespace korvane
