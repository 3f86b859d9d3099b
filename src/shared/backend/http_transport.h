#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>

class QNetworkAccessManager;

namespace korvane {

enum class HttpMethod { Get, Post, Put, Patch, Delete };

struct HttpRequest
{
    HttpMethod method = HttpMethod::Get;
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

struct HttpReply
{
    // False when no HTTP answer came (refused, unreachable, timed out, aborted).
    bool answered = false;
    bool timedOut = false;
    // Cut off past the transport's limit.
    bool tooLarge = false;
    int status = 0;
    QByteArray body;
    // Lower-case names.
    QHash<QByteArray, QByteArray> headers;
    // The transport's own description, for the log only.
    QString transportError;

    bool isSuccess() const { return answered && status >= 200 && status < 300; }
};

// Sends one HTTP request through QNetworkAccessManager and gives back the whole
// answer. Every request has a deadline: past it the request is aborted and the
// reply says "not answered, timed out".
class HttpTransport : public QObject
{
    Q_OBJECT

public:
    // The backend's answers (auth, REST rows) stay well below this.
    static constexpr qint64 kDefaultMaxBodyBytes = 64LL * 1024 * 1024;
    // How much of an answer the reply holds before it is taken; the network thread
    // stops reading from the connection while that much waits.
    static constexpr qint64 kReadStepBytes = 64 * 1024;

    explicit HttpTransport(std::chrono::milliseconds timeout, QObject* parent = nullptr);
    ~HttpTransport() override;

    // A longer answer is cut off, at its declared length or once that much has
    // arrived, and reads as not answered, so a faulty or hostile server cannot make
    // the process hold more than the limit.
    void setMaxBodyBytes(qint64 bytes) { m_maxBodyBytes = bytes; }
    qint64 maxBodyBytes() const { return m_maxBodyBytes; }

    QCoro::Task<HttpReply> send(HttpRequest request);

    std::chrono::milliseconds timeout() const { return m_timeout; }

private:
    QNetworkAccessManager* m_network;
    std::chrono::milliseconds m_timeout;
    qint64 m_maxBodyBytes = kDefaultMaxBodyBytes;
};

} // namespace korvane
