#pragma once

#include <QString>

#include <optional>

namespace korvane {

enum class BulkAction
{
    Complete,
    Duplicate,
    Delete,
};

// What the selection bar tells the user after a bulk action that went on past
// failed items: none when a complete or delete fully succeeded.
std::optional<QString> bulkOutcomeMessage(BulkAction action, int done, int failed);

} // namespace korvane
