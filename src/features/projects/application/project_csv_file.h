#pragma once

#include <QString>

namespace korvane {

// Writes an exported table to `path`, behind a byte-order mark so that spreadsheet
// programs read the text as UTF-8. True only when every byte reached the file,
// flushed and closed; a full disk or a failed close gives false.
bool saveCsvFile(const QString& path, const QString& csv);

} // namespace korvane
