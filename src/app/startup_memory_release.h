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

} // namespace korvane
