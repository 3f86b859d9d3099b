#pragma once

#include <QByteArray>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>

namespace korvane {

// One manifest request under way, shared by every check that asks meanwhile: each
// gets its body or its error. The waiting checks hold it themselves, so it outlives
// a repository that goes away while they wait.
class ManifestFetch : public QObject
{
    Q_OBJECT

public:
    void settle(QByteArray body);
    void fail(std::exception_ptr error);

    // The body, or the request's error thrown, once the request is done.
    static QCoro::Task<QByteArray> result(std::shared_ptr<ManifestFetch> fetch);

Q_SIGNALS:
    void settled();

private:
    bool m_settled = false;
    QByteArray m_body;
    std::exception_ptr m_error;
};

} // namespace korvane
