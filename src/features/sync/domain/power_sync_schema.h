#pragma once

#include "database/sync/sync_schema.h"

namespace korvane {

// The 19 tables that sync with the backend, in their fixed order. The six local-only
// tables (settings, member_profiles, mention_receipts, task_patch_intents,
// notification_receipts, pending_attachment_uploads) are not part of it.
const SyncSchema& powerSyncSchema();

} // namespace korvane
