#pragma once

#include <QString>

namespace korvane {

// The remembered sign-in; both parts are non-empty.
struct SavedCredentials
{
    QString email;
    QString password;

    bool operator==(const SavedCredentials&) const = default;
};

} // namespace korvane
