#pragma once

#include "features/quick_add/domain/parse_result.h"

#include <QDateTime>

#include <optional>

namespace korvane {

// The due date a quick-added task gets when the typed line and the date held by the
// form disagree. A time typed alone moves onto the form's date; a date picked or
// cleared by hand beats the line.
std::optional<QDateTime> resolveQuickAddDueDate(const std::optional<ParseResult>& parsed,
                                                const std::optional<QDateTime>& formDueDate,
                                                bool formDateChosenByHand);

} // namespace korvane
