#pragma once

#include "shared/providers/provider_scope.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace korvane {

// What the members sheet shows of features beside it: the project's invite links.
// The app fills it in; left empty, the sheet goes without them.
struct MembersSheetHooks
{
    std::function<QWidget*(ProviderScope& scope, const QString& projectId, QWidget* parent)> inviteLinksSection;
};

extern const Provider<std::shared_ptr<const MembersSheetHooks>> membersSheetHooksProvider;

} // namespace korvane
