#pragma once

#include "shared/providers/provider_scope.h"

#include <QString>
#include <QUrl>

#include <memory>

namespace korvane {

class PendingUpdate;
class UpdateCheckNotifier;
class UpdateRepository;

// This build's version (the project's), which start-up sets as the application's.
QString korvaneVersion();
// The running application's version, with "+" and the build number when there is one.
QString appVersionText();
// The update server's manifest of this platform (a build setting; KORVANE_UPDATE_URL
// in the environment overrides the server's base address).
QUrl updateManifestUrl();

extern const Provider<std::shared_ptr<UpdateRepository>> updateRepositoryProvider;
// Its one check starts with start(): the window starts it once its data is drawn,
// so that setting up the network never delays that frame.
extern const Provider<std::shared_ptr<PendingUpdate>> pendingUpdateProvider;
extern const Provider<std::shared_ptr<UpdateCheckNotifier>> updateCheckNotifierProvider;
extern const Provider<QString> appVersionProvider;

} // namespace korvane
