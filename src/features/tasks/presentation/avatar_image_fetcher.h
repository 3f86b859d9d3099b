#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <optional>

namespace korvane {

// Gets the bytes of one avatar picture; `done` gets none when there are none to be
// had. It must not block: the avatar cache calls it from the UI thread.
class AvatarImageFetcher
{
public:
    using Done = std::function<void(std::optional<QByteArray>)>;

    virtual ~AvatarImageFetcher() = default;
    virtual void fetch(const QUrl& url, Done done) = 0;
};

} // namespace korvane
