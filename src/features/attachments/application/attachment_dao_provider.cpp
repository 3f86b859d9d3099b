/*
 * Hands out the address of the DAO reached through databaseProvider; the pointer carries no
 * ownership.
 */
#include "features/attachments/application/attachment_dao_provider.h"

#include "database/korvane_database.h"
#include "database/database_providers.h"

namespace korvane {

const Provider<AttachmentDao*> attachmentDaoProvider{"attachmentDaoProvider", [](ProviderScope& scope) { return &scope.read(databaseProvider)->attachmentDao(); }};

} // namespace korvane
