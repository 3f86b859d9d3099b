#include "features/update/application/manifest_fetch.h"

#include <qcoro/qcorosignal.h>

namespace korvane {

void ManifestFetch::settle(QByteArray body)
{
    m_body = std::move(body);
    m_settled = true;
    Q_EMIT settled();
}

void ManifestFetch::fail(std::exception_ptr error)
{
    m_error = std::move(error);
    m_settled = true;
    Q_EMIT settled();
}

QCoro::Task<QByteArray> ManifestFetch::result(std::shared_ptr<ManifestFetch> fetch)
{
    if (!fetch->m_settled)
        co_await qCoro(fetch.get(), &ManifestFetch::settled);
    if (fetch->m_error)
        std::rethrow_exception(fetch->m_error);
    // A copy for each waiter: the task's return would move out of a member.
    QByteArray body = fetch->m_body;
    co_return body;
}

} // namespace korvane
