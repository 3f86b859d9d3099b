#pragma once

#include <QStringList>
#include <QUrl>

namespace korvane {

// Which avatar addresses the app fetches: https only (http to a loopback host for a
// local server), from the hosts the backend names, and at most kMaxAvatarBytes. A
// profile is written by other people, so its address must not make this device
// reach arbitrary hosts or download without limit.
class AvatarSourcePolicy
{
public:
    static constexpr qint64 kMaxAvatarBytes = 2 * 1024 * 1024;

    explicit AvatarSourcePolicy(QStringList allowedHosts)
        : m_allowedHosts(std::move(allowedHosts))
    {
    }

    bool allows(const QUrl& url) const;

private:
    QStringList m_allowedHosts;
};

} // namespace korvane
