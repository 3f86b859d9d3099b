/*
 * Creates the platform channel on first use and gives each caller the same object.
 */
#include "features/notifications/application/system_channel.h"

#include "shared/util/method_channel.h"

namespace korvane {

MethodChannel& systemChannel()
{
    static MethodChannel channel(QStringLiteral("app.korvane/system"));
    return channel;
}

} // namespace korvane
