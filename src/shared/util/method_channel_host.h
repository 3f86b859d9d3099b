#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace korvane {

// The platform side of a method channel: answers calls by method name. A method it
// does not know throws MissingChannelImplementation; a failure of its own throws
// ChannelHostError.
class MethodChannelHost
{
public:
    virtual ~MethodChannelHost() = default;

    virtual QVariant call(const QString& channel, const QString& method, const QVariantMap& arguments) = 0;
};

} // namespace korvane
