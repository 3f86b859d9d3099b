#pragma once

namespace korvane {

class Connection;
class SchemaObjects;

// Indexes that only this device's reads need, made on the stored tables (behind the
// sync layer's views, on its storage tables) once per file, so that the synced
// schema stays as declared: the tasks by completion time, which the list of tasks
// completed on a day reads after every task write, the open tasks by their dates,
// which the date lists' counts read at start, and the open tasks in their manual order,
// which a first screenful read at start walks. A failure is logged and
// skipped: the reads still answer, only by scanning.
void ensureLocalReadIndexes(Connection& connection, const SchemaObjects& objects);

} // namespace korvane
