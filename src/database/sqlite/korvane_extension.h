#pragma once

namespace korvane {

// Registers, once per process, the entry point that every new SQLite connection
// runs: the journal and locking PRAGMAs and Unicode-aware lower()/upper().
void registerKorvaneExtension();

// How long a new connection waits for another connection's lock before it gives
// up with SQLITE_BUSY. 30 s unless changed; tests shorten it.
constexpr int kDefaultBusyTimeoutMs = 30000;
void setBusyTimeoutForNewConnections(int milliseconds);

} // namespace korvane
