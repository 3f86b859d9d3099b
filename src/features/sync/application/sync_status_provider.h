#pragma once

#include "shared/providers/provider_scope.h"

namespace korvane {

class SyncDatabase;

// The source of the sync status stream: the sync layer's database, or nullptr (no
// status at all) while the window runs without sync.
extern const Provider<SyncDatabase*> syncStatusProvider;

} // namespace korvane
