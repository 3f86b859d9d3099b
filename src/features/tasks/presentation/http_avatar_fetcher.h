#pragma once

#include "features/tasks/presentation/avatar_image_fetcher.h"

#include <QObject>

namespace korvane {

class HttpTransport;

// Fetches avatars over the app's HTTP transport: a deadline, the size cap of an
// avatar, and no redirects followed (the address was checked, not where it leads).
class HttpAvatarFetcher : public AvatarImageFetcher
{
public:
    HttpAvatarFetcher();
    ~HttpAvatarFetcher() override;

    void fetch(const QUrl& url, Done done) override;

private:
    QObject m_owner;
    HttpTransport* m_transport;
};

} // namespace korvane
