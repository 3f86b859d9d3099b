#pragma once

namespace korvane {

// Registers, once per process, the entry point that every new SQLite connection
// runs: the journal and locking PRAGMAs and Unicode-aware lower()/upper().
void registerKorvaneExtension();

} // namespace korvane
