/*
 * Starts the backend executable on a port the system picks and learns that port by reading the
 * process's output. A port of 0 means that startup failed, so tests check isRunning() after
 * construction. The other methods build on that port: latestCode() asks getJson() for the mailbox,
 * and getJson() adds the key read from the file beside the data file. Everything the process
 * prints gathers in m_output, during startup as well as later.
 */
#include "support/local_backend_process.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace korvane::test {

LocalBackendProcess::LocalBackendProcess(const QStringList& extraArguments, bool devMailbox)
{
    // Tests read codes from the dev mailbox, and hash passwords cheaply so that
    // suites signing up dozens of accounts stay fast; later arguments win.
    QStringList arguments{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                          m_dir.filePath(QStringLiteral("backend.sqlite")), QStringLiteral("--password-iterations"),
                          QStringLiteral("1000")};
    if (devMailbox)
        arguments << QStringLiteral("--dev-mailbox");
    arguments += extraArguments;
    // Both output streams are read as one, so the listening line is found on either and output()
    // shows errors too.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
#ifdef Q_OS_LINUX
    // A test that crashes must not leave its backend running.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    m_process.start(QStringLiteral(KORVANE_LOCAL_BACKEND_PATH), arguments);
    // Returning early leaves the port at 0, which is how callers learn of the failure.
    if (!m_process.waitForStarted(10000))
        return;
    static const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)"));
    QDeadlineTimer deadline(15000);
    // Waits up to 15 seconds in steps of 100 ms, but gives up at once when the process exits, for
    // instance over a bad argument.
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(100);
        m_output += QString::fromUtf8(m_process.readAll());
        const QRegularExpressionMatch match = listening.match(m_output);
        if (match.hasMatch()) {
            m_port = quint16(match.captured(1).toUInt());
            return;
        }
    }
}

LocalBackendProcess::~LocalBackendProcess()
{
    stop();
}

// Asks the process to end and kills it if it has not gone within 3 seconds. Calling this again, as
// the destructor does, is harmless. m_port keeps its value, so baseUrl() still names the old
// address and a test can see requests to it fail.
void LocalBackendProcess::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

QString LocalBackendProcess::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString LocalBackendProcess::publicKey()
{
    return QStringLiteral(KORVANE_BACKEND_KEY_DEFAULT);
}

QString LocalBackendProcess::output()
{
    m_output += QString::fromUtf8(m_process.readAll());
    return m_output;
}

QByteArray LocalBackendProcess::mailboxKey() const
{
    QFile file(dataFile() + QStringLiteral(".mailbox-key"));
    // A missing or unreadable key file gives an empty key, not an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

QJsonDocument LocalBackendProcess::getJson(const QString& pathAndQuery)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(baseUrl() + pathAndQuery));
    request.setRawHeader("X-Mailbox-Key", mailboxKey());
    QNetworkReply* reply = manager.get(request);
    // A local event loop turns the asynchronous request into a blocking call. It ends with the
    // reply or after 10 seconds, and text that is not valid JSON by then becomes a null document.
    // The HTTP status is not looked at, so an error's JSON body is returned like any other.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
    reply->deleteLater();
    return document;
}

QString LocalBackendProcess::latestCode(const QString& email, const QString& type)
{
    QUrlQuery query;
    // The address is encoded beforehand because QUrlQuery leaves a plus sign alone, and form
    // decoding reads that as a space. "a+b" therefore travels as "a%2Bb".
    query.addQueryItem(QStringLiteral("email"), QString::fromUtf8(QUrl::toPercentEncoding(email)));
    const QJsonArray messages = getJson(QStringLiteral("/__dev/mailbox?") + query.toString(QUrl::FullyEncoded)).array();
    // The search runs from the end because the last message counts as the newest. An answer that
    // is not an array gives an empty list, and so an empty code.
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        const QJsonObject message = messages.at(i).toObject();
        if (message.value("type").toString() == type)
            return message.value("code").toString();
    }
    return {};
}

} // namespace korvane::test
