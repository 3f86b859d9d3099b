/*
 * Both calls suspend on one shared signal and run their handler only once it fires, so a handler
 * replaced while they wait decides the answer.
 */
#include "support/deferred_remote_calls.h"

#include <qcoro/qcorosignal.h>

namespace korvane::test {

QCoro::Task<QJsonArray> DeferredRemoteCalls::select(QString table, QStringList, QList<RestFilter>, std::optional<int>)
{
    co_await nextAnswer();
    co_return onSelect(table);
}

QCoro::Task<QJsonValue> DeferredRemoteCalls::rpc(QString name, QJsonObject parameters)
{
    co_await nextAnswer();
    co_return onRpc(name, parameters);
}

QCoro::Task<> DeferredRemoteCalls::nextAnswer()
{
    // Counted before suspending, uncounted once resumed.
    ++m_waiting;
    co_await qCoro(this, &DeferredRemoteCalls::answered);
    --m_waiting;
}

} // namespace korvane::test
