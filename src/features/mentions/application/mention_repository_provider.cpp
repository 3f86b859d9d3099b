#include "features/mentions/application/mention_repository_provider.h"

#include "features/mentions/application/mention_repository.h"
#include "database/database_providers.h"

namespace korvane {

const Provider<std::shared_ptr<MentionRepository>> mentionRepositoryProvider{
    "mentionRepositoryProvider",
    [](ProviderScope& scope) { return std::make_shared<MentionRepository>(*scope.read(databaseProvider)); }};

} // namespace korvane
