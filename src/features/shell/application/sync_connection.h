#pragma once

#include <QString>

#include <functional>

namespace korvane {

// What the root state needs of the sync layer: connect with the app's connector,
// and disconnect. Neither waits; a failed connect is reported through the callback.
class SyncConnection
{
public:
    virtual ~SyncConnection() = default;
    virtual void connect(std::function<void(const QString& error)> onFailure) = 0;
    virtual void disconnect() = 0;
};

} // namespace korvane
