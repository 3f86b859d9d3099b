/*
 * Holds the process-wide status object, created on first use.
 */
#include "shared/backend/credential_store_status.h"

namespace korvane {

CredentialStoreStatus& CredentialStoreStatus::instance()
{
    static CredentialStoreStatus status;
    return status;
}

} // namespace korvane
