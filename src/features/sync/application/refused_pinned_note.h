#pragma once

#include <QString>

namespace korvane {

class RestRefusal;
class SyncDatabase;
struct CrudEntry;

// A save of a project's pinned note that the backend refused because another device
// saved the note first ("pinned_info_conflict"): the text of this device is kept
// aside (KeptPinnedNoteStore), the note goes back to the server's copy, and the
// conflict is reported (UploadDropCount::pinnedNoteConflicted) so that the person
// chooses what to do with the text. False for any other refusal.
bool keepRefusedPinnedNote(SyncDatabase& database, const QString& table, const CrudEntry& change,
                           const RestRefusal& refusal);

} // namespace korvane
