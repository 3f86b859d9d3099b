#pragma once

#include <QString>

namespace korvane::bench {

// A download of task rows as the sync worker's writer takes it: the rows of the tasks
// whose ids the JSON array ?2 lists, as (row_id, data) with every column of the
// tasks table in the data and the title given anew as ?1.
QString downloadedTaskRowsSql();

} // namespace korvane::bench
