#pragma once

#include "shared/backend/remote_calls.h"

#include <QObject>

#include <functional>

namespace korvane::test {

// Backend calls that wait until the test answers them, as a slow network does: the
// account, or the screen that asked, may be gone by the time the answer comes.
// Each answer is made by the handlers when it is given.
class DeferredRemoteCalls : public QObject, public RemoteCalls
{
    Q_OBJECT

public:
    std::function<QJsonArray(const QString& table)> onSelect = [](const QString&) { return QJsonArray(); };
    std::function<QJsonValue(const QString& name, const QJsonObject& parameters)> onRpc =
        [](const QString&, const QJsonObject&) { return QJsonValue(); };

    // Calls still waiting for their answer.
    int waiting() const { return m_waiting; }
    // Answers every call waiting now; calls made while answering wait for the next time.
    void answerAll() { Q_EMIT answered(); }

    QCoro::Task<QJsonArray> select(QString table, QStringList columns, QList<RestFilter> filters,
                                   std::optional<int> limit) override;
    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject parameters) override;

Q_SIGNALS:
    void answered();

private:
    QCoro::Task<> nextAnswer();

    int m_waiting = 0;
};

} // namespace korvane::test
