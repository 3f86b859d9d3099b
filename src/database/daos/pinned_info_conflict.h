#pragma once

#include <exception>

namespace korvane {

// A save of a project's pinned note over a revision other than the one the editor
// opened, or over a note that was cleared meanwhile. Nothing was written.
class PinnedInfoConflict : public std::exception
{
public:
    const char* what() const noexcept override { return "the pinned note changed since it was opened"; }
};

} // namespace korvane
