#pragma once

#include "shared/providers/provider_scope.h"

#include <memory>

namespace korvane {

class MentionRepository;

extern const Provider<std::shared_ptr<MentionRepository>> mentionRepositoryProvider;

} // namespace korvane
