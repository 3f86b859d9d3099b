#pragma once

#include <QString>

namespace korvane {

// Writes an exported table to `path`, behind a byte-order mark so that spreadsheet
// programs read the text as UTF-8. True only when every byte reached the file; on
// false (a full disk, no such folder) a file already at `path` is left untouched.
bool saveCsvFile(const QString& path, const QString& csv);

} // namespace korvane
