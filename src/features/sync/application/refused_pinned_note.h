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

// A queued save of a note whose project still has a kept text, queued before the
// server's note was put back: it was made on top of the refused one, so sending it
// would pass the revision rule and overwrite the other device's text unseen. It takes
// the refused text's place, unsent. False for any other change (one made on the
// server's note goes up as usual, and a refusal adds it to the kept text).
bool holdBackPinnedNote(SyncDatabase& database, const QString& table, const CrudEntry& change);

} // namespace korvane
