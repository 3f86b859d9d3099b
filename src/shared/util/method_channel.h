#pragma once

#include "shared/util/method_channel_host.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace korvane {

// A named line of calls from the app to the platform it runs on. Start-up plugs in
// the host that answers them; until then every call finds no implementation.
class MethodChannel
{
public:
    explicit MethodChannel(QString name)
        : m_name(std::move(name))
    {
    }

    const QString& name() const { return m_name; }
    // nullptr unplugs the host.
    void setHost(std::shared_ptr<MethodChannelHost> host) { m_host = std::move(host); }
    bool hasHost() const { return m_host != nullptr; }

    // The host's answer. Throws MissingChannelImplementation without a host.
    QVariant invoke(const QString& method, const QVariantMap& arguments = {}) const;
    // The answer, or nothing when the host lacks the method or answered with an
    // error; any other failure still reaches the caller.
    std::optional<QVariant> invokeIgnoringHostFailures(const QString& method, const QVariantMap& arguments = {}) const;

private:
    QString m_name;
    std::shared_ptr<MethodChannelHost> m_host;
};

} // namespace korvane
