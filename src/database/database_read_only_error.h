#pragma once

#include "shared/util/user_facing_error.h"

#include <QString>

namespace korvane {

// A data file was to be opened for writing but can only be read (its mode, an
// immutable attribute, a read-only mount): refused at once, before anything the
// user types meets a write that cannot happen.
class DatabaseReadOnlyError : public UserFacingError
{
public:
    explicit DatabaseReadOnlyError(const QString& path);
};

} // namespace korvane
