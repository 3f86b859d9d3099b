#pragma once

#include "features/guest_access/domain/guest_link.h"

#include <QString>

namespace korvane {

// A guest link just issued or re-issued: the listed record and its secret token.
struct GuestLinkSecret
{
    GuestLink link;
    QString token; // never empty
    bool stored = true; // false: this device could not keep the full text

    // The full link a guest opens, on the web application's address.
    QString url(const QString& baseAddress) const;
};

} // namespace korvane
