#pragma once

class QObject;

namespace korvane {

class KorvaneDatabase;

// The start reads a great deal once: the checks of the file and the first queries
// fill the database's page cache, and the rows read off the UI thread and the lists'
// first answers leave freed heap that the allocator keeps. None of it is used again.
// Once the task rows are in memory and the lists have taken them over, both are
// handed back to the system, the heap off the UI thread. Nothing happens once
// `context` is gone.
void releaseStartupMemory(KorvaneDatabase& db, QObject* context);

// Called first in main(). glibc raises the size past which a heap's free top is given
// back after a large block is freed (up to 64 MB), and malloc_trim does not give back
// the free top of a thread's heap at all: what the threads that read at the start
// freed stayed resident. Fixed, a heap gives back a free top of over 256 KiB; large
// blocks stay in the heaps, as the raised limits put them.
void returnFreedHeapTops();

} // namespace korvane
