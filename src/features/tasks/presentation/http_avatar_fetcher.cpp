/*
 * Downloads an avatar in a coroutine and reports its bytes, or nothing on failure, through a
 * callback. The transport is a child of m_owner and is destroyed with it.
 */
#include "features/tasks/presentation/http_avatar_fetcher.h"

#include "features/tasks/domain/avatar_source_policy.h"
#include "shared/backend/http_transport.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

namespace korvane {

namespace {

// The parameters are taken by value because they must last beyond the caller's return, while the
// reply is awaited.
QCoro::Task<> fetchInto(QPointer<HttpTransport> transport, QUrl url, AvatarImageFetcher::Done done)
{
    HttpRequest request;
    request.url = std::move(url);
    request.headers.append(qMakePair(QByteArray("Accept"), QByteArray("image/png, image/jpeg, image/webp, image/gif")));
    const HttpReply reply = co_await transport->send(std::move(request));
    // The transport may have gone during the wait; done is then not called.
    if (!transport)
        co_return;
    if (!reply.isSuccess() || reply.tooLarge || reply.body.isEmpty())
        done(std::nullopt);
    else
        done(reply.body);
}

} // namespace

HttpAvatarFetcher::HttpAvatarFetcher()
    : m_transport(new HttpTransport(std::chrono::seconds(15), &m_owner))
{
    m_transport->setMaxBodyBytes(AvatarSourcePolicy::kMaxAvatarBytes);
}

HttpAvatarFetcher::~HttpAvatarFetcher() = default;

void HttpAvatarFetcher::fetch(const QUrl& url, Done done)
{
    fetchInto(m_transport, url, std::move(done));
}

} // namespace korvane
