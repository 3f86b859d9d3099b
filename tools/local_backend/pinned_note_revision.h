#pragma once

#include "local_backend/stored_row.h"

#include <optional>

namespace korvane {

struct SyncTable;

// The revision rule of a project's pinned note: a write that changes a stored note's
// text or revision must raise the revision by exactly one, that is, be based on the
// revision stored here. Otherwise another device saved first and the write would
// lose its text: refused as "pinned_info_conflict" (400 P0001, as a raised exception
// arrives). A new note, a write that changes neither, and a replay of the write
// that made the stored row pass.
void requirePinnedNoteRevision(const SyncTable& table, const std::optional<StoredRow>& before, const StoredRow& after);

} // namespace korvane
