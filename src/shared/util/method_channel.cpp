/*
 * Forwards named calls to the plugged-in host and, on request, turns the two ignorable failures
 * into an empty result. Both ways of calling go through invoke(), so a missing host and an unknown
 * method are handled alike.
 */
#include "shared/util/method_channel.h"

#include "shared/util/method_channel_errors.h"

#include <QDebug>

namespace korvane {

QVariant MethodChannel::invoke(const QString& method, const QVariantMap& arguments) const
{
    if (!m_host)
        throw MissingChannelImplementation(m_name, method);
    // The host may unplug itself while answering; keep it alive for the call.
    const std::shared_ptr<MethodChannelHost> host = m_host;
    return host->call(m_name, method, arguments);
}

std::optional<QVariant> MethodChannel::invokeIgnoringHostFailures(const QString& method, const QVariantMap& arguments) const
{
    try {
        // An invalid QVariant from the host still counts as an answer, distinct from nothing.
        return invoke(method, arguments);
    } catch (const MissingChannelImplementation&) {
        return std::nullopt;
    } catch (const ChannelHostError& error) {
        qDebug().noquote() << m_name << method << "failed on the host:" << error.what();
        return std::nullopt;
    }
}

} // namespace korvane
