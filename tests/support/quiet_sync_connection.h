#pragma once

#include "features/shell/application/sync_connection.h"

namespace korvane::test {

// A sync connection that never connects, for windows whose tests write rows
// themselves as sync would.
class QuietSyncConnection : public SyncConnection
{
public:
    void connect(std::function<void(const QString&)>) override {}
    void disconnect() override {}
};

} // namespace korvane::test
