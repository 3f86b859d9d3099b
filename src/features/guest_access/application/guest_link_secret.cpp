/*
 * Builds a guest link's full address from the web application's address and the secret token,
 * through the shared link helper.
 */
#include "features/guest_access/application/guest_link_secret.h"

#include "shared/util/link_secret.h"

namespace korvane {

QString GuestLinkSecret::url(const QString& baseAddress) const
{
    return guestLinkUrl(baseAddress, token);
}

} // namespace korvane
