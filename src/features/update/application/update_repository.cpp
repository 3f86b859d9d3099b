/*
 * Fetches the release manifest, decides whether it names a newer version, and downloads the
 * installer it points to. A check runs from checkForUpdate() through fetchManifest(), which lets
 * overlapping callers share one request, to requestManifest(), which turns bad replies into
 * UpdateFetchError. A download streams to a partial file under a size limit and a deadline, is
 * verified there, and only then gets its final name. verifyDownloaded() accepts files only from
 * the directory that downloadDirectory() made, so a file must be checked by the same object that
 * downloaded it.
 */
#include "features/update/application/update_repository.h"

#include "features/update/application/manifest_fetch.h"
#include "features/update/domain/installer_file.h"
#include "features/update/domain/update_integrity_error.h"
#include "features/update/domain/version_order.h"
#include "shared/backend/backend_config.h"
#include "shared/backend/http_transport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcoronetworkreply.h>

namespace korvane {

namespace {

// Valid JSON is not enough: an array at the top level parses without error but is still rejected,
// because the release fields are looked up by key.
QJsonObject manifestObject(const QByteArray& body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw ManifestFormatError("the manifest is not a JSON object");
    return document.object();
}

} // namespace

// The transport is built from m_options, so that member must stay declared before m_transport.
// Both network objects are children of this one and are deleted with it.
UpdateRepository::UpdateRepository(QUrl manifestUrl, QString installedVersion, UpdateRepositoryOptions options,
                                   QObject* parent)
    : QObject(parent)
    , m_manifestUrl(std::move(manifestUrl))
    , m_installedVersion(std::move(installedVersion))
    , m_options(std::move(options))
    , m_transport(new HttpTransport(m_options.manifestTimeout, this))
    , m_network(new QNetworkAccessManager(this))
{
    if (m_options.installerExtensions.isEmpty())
        m_options.installerExtensions = platformInstallerExtensions();
    m_transport->setMaxBodyBytes(m_options.maxManifestBytes);
}

UpdateRepository::~UpdateRepository() = default;

bool UpdateRepository::isTrustedUpdateUrl(const QUrl& url)
{
    // A URL can be valid and still name no host, as a relative path does, so the host is tested
    // separately.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
}

// The first caller makes the request and publishes a shared ManifestFetch; callers arriving before
// it ends wait on that object and get the same body or the same error.
QCoro::Task<QByteArray> UpdateRepository::fetchManifest()
{
    if (m_manifestFetch)
        co_return co_await ManifestFetch::result(m_manifestFetch);
    const auto fetch = std::make_shared<ManifestFetch>();
    // Stored before the first suspension, otherwise a second caller could not find the request in
    // progress.
    m_manifestFetch = fetch;
    // The repository may be destroyed during the wait. Members are touched afterwards only if this
    // pointer is still set, while the local `fetch` can be settled either way.
    const QPointer<UpdateRepository> self(this);
    QByteArray body;
    std::exception_ptr error;
    try {
        body = co_await requestManifest();
    } catch (...) {
        // Kept instead of rethrown here, because the shared fetch must be cleared and failed
        // first; otherwise the waiting callers would get no result.
        error = std::current_exception();
    }
    // A check that asks from now on makes a request of its own.
    if (self)
        m_manifestFetch.reset();
    if (error) {
        fetch->fail(error);
        std::rethrow_exception(error);
    }
    fetch->settle(body);
    co_return body;
}

// Only the branch for a status other than 200 attaches that status to the error. checkForUpdate()
// relies on this: a 404 means no update, while a timeout carries no status and reaches its caller.
QCoro::Task<QByteArray> UpdateRepository::requestManifest()
{
    if (!isTrustedUpdateUrl(m_manifestUrl))
        throw UpdateFetchError(QStringLiteral("адрес сервера обновлений должен начинаться с https://"));
    HttpRequest request;
    request.url = m_manifestUrl;
    request.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    const HttpReply reply = co_await m_transport->send(request);
    // Tested first, so an oversized body is reported as such whatever the other reply fields say.
    if (reply.tooLarge)
        throw UpdateFetchError(QStringLiteral("ответ сервера обновлений слишком велик"));
    if (!reply.answered) {
        throw UpdateFetchError(reply.timedOut ? QStringLiteral("сервер обновлений не ответил вовремя")
                                              : QStringLiteral("нет соединения с сервером обновлений"));
    }
    if (reply.status != 200)
        throw UpdateFetchError(QStringLiteral("сервер обновлений ответил кодом %1").arg(reply.status), reply.status);
    co_return reply.body;
}

QCoro::Task<std::optional<AppRelease>> UpdateRepository::checkForUpdate()
{
    // Kept before the request: the repository may go with its window while it waits.
    const QString installedVersion = m_installedVersion;
    QByteArray body;
    try {
        body = co_await fetchManifest();
    } catch (const UpdateFetchError& error) {
        // Only a refusal by the server means "no update"; no answer is a failure.
        if (error.status())
            co_return std::nullopt;
        throw;
    }
    const AppRelease release = AppRelease::fromJson(manifestObject(body));
    if (isNewerVersion(release.version, installedVersion))
        co_return release;
    co_return std::nullopt;
}

QString UpdateRepository::downloadDirectory()
{
    // The member is set only once the directory is valid, so a failed attempt is retried on the
    // next call. Later downloads reuse the same directory.
    if (!m_directory) {
        // QTemporaryDir makes a fresh, randomly named directory readable by this user only.
        auto directory = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/korvane-update-XXXXXX"));
        if (!directory->isValid())
            return {};
        m_directory = std::move(directory);
    }
    return m_directory->path();
}

QUrl UpdateRepository::checkedInstallerUrl(const QString& address) const
{
    // Strict parsing leaves a malformed address invalid instead of repairing it, and the trust
    // test then refuses it.
    const QUrl url(address, QUrl::StrictMode);
    if (!isTrustedUpdateUrl(url))
        throw UpdateFetchError(QStringLiteral("адрес установщика должен начинаться с https://"));
    if (url.host().compare(m_manifestUrl.host(), Qt::CaseInsensitive) != 0)
        throw UpdateFetchError(QStringLiteral("установщик должен лежать на сервере обновлений"));
    // The accepted extension also becomes part of the local file name, so this list limits what
    // the server can influence there. The comparison is case-sensitive against a lower-cased
    // extension, so the listed types must be lower case.
    if (!m_options.installerExtensions.contains(installerExtensionOf(url)))
        throw UpdateFetchError(QStringLiteral("файл обновления не похож на установщик"));
    return url;
}

QCoro::Task<QString> UpdateRepository::downloadArtifact(QString address, std::optional<QString> sha256,
                                                        std::optional<qint64> size, Progress progress)
{
    const QUrl url = checkedInstallerUrl(address);
    const QString directory = downloadDirectory();
    if (directory.isEmpty())
        throw UpdateFetchError(QStringLiteral("не удалось создать временную папку"));
    const QString target = directory + QLatin1Char('/') + installerFileName(installerExtensionOf(url));
    const QString partial = target + QStringLiteral(".part");
    deleteSilently(partial);

    auto file = std::make_shared<QFile>(partial);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw UpdateFetchError(QStringLiteral("не удалось записать файл обновления"));

    QNetworkRequest request(url);
    // A redirect may only stay on the same host and scheme.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QPointer<QNetworkReply> reply = m_network->get(request);
    // The manifest's size doubles as the streaming limit, so an oversized body is cut off early
    // instead of filling the disk before verification.
    const qint64 limit = size.value_or(m_options.maxUnsizedDownload);
    bool timedOut = false;
    bool tooLarge = false;
    bool writeFailed = false;
    connect(reply.data(), &QNetworkReply::readyRead, reply.data(), [&, file, reply] {
        const QByteArray chunk = reply->readAll();
        // The test comes before the write. With a limit of 1000, 900 bytes on disk and a chunk of
        // 200, the sum 1100 aborts the reply and none of that chunk is written.
        if (file->size() + chunk.size() > limit) {
            tooLarge = true;
            reply->abort();
        } else if (file->write(chunk) != chunk.size()) {
            writeFailed = true;
            reply->abort();
        }
    });
    connect(reply.data(), &QNetworkReply::downloadProgress, reply.data(), [progress](qint64 received, qint64 total) {
        // Qt reports a total of -1 when the length is unknown; the callback is not called then, so
        // it can divide by the total.
        if (progress && total > 0)
            progress(received, total);
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, reply.data(), [&timedOut, reply] {
        timedOut = true;
        if (reply)
            reply->abort();
    });
    deadline.start(m_options.downloadTimeout);

    // Resumes after an abort as well, because aborting finishes the reply; the flags set above
    // tell the reasons apart.
    co_await reply.get();
    deadline.stop();
    // Picks up bytes that no readyRead call has consumed, unless the download has already been
    // rejected.
    if (reply && reply->bytesAvailable() > 0 && !tooLarge && !writeFailed)
        file->write(reply->readAll());
    file->close();

    // A reply that disappeared during the wait counts as cancelled, with status 0.
    const QNetworkReply::NetworkError networkError = reply ? reply->error() : QNetworkReply::OperationCanceledError;
    const int status = reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    if (reply)
        reply->deleteLater();
    // An abort also sets a network error, so the specific flags are examined before the general
    // message is chosen.
    if (timedOut || tooLarge || writeFailed || networkError != QNetworkReply::NoError || status != 200) {
        deleteSilently(partial);
        // The actual size reported is the smallest one over the limit, not a measured length: a
        // limit of 1000 gives 1001.
        if (tooLarge)
            throw UpdateIntegrityError(sha256.value_or(UpdateIntegrityError::kDigestMissing),
                                       UpdateIntegrityError::kSizeMismatch, size, limit + 1);
        if (timedOut)
            throw UpdateFetchError(QStringLiteral("загрузка не уложилась в отведённое время"));
        if (writeFailed)
            throw UpdateFetchError(QStringLiteral("не удалось записать файл обновления"));
        throw UpdateFetchError(status ? QStringLiteral("сервер ответил кодом %1").arg(status)
                                      : QStringLiteral("загрузка прервалась"));
    }

    try {
        // Verified under the partial name, so the final name only appears on a file that passed.
        verifyDownloaded(partial, sha256, size);
    } catch (...) {
        deleteSilently(partial);
        throw;
    }
    // QFile::rename() does not overwrite, so an installer left by an earlier download has to go
    // first.
    deleteSilently(target);
    if (!QFile::rename(partial, target)) {
        deleteSilently(partial);
        throw UpdateFetchError(QStringLiteral("не удалось сохранить файл обновления"));
    }
    co_return target;
}

void UpdateRepository::verifyDownloaded(const QString& path, const std::optional<QString>& sha256,
                                        const std::optional<qint64>& size) const
{
    const QFileInfo info(path);
    // The file must sit directly in the private directory. Links are refused explicitly because
    // isFile() follows them. Before any download there is no directory, and every path fails.
    if (!m_directory || info.absolutePath() != QFileInfo(m_directory->path()).absoluteFilePath() || info.isSymLink()
        || !info.isFile())
        throw UpdateFetchError(QStringLiteral("файл обновления не найден"));
    const qint64 length = info.size();
    const QString expected = sha256.value_or(QString()).trimmed().toLower();
    // The length is compared first because it needs no reading of the file. A size below 1 counts
    // as not given.
    if (size && *size >= 1 && length != *size)
        throw UpdateIntegrityError(expected.isEmpty() ? UpdateIntegrityError::kDigestMissing : expected,
                                   UpdateIntegrityError::kSizeMismatch, size, length);
    // Computed even when no digest is expected, so that the error can report it. A release without
    // a digest is never accepted, even if its size matches.
    const QString actual = sha256OfFile(path);
    if (expected.isEmpty())
        throw UpdateIntegrityError(UpdateIntegrityError::kDigestMissing, actual, size, length);
    if (actual != expected)
        throw UpdateIntegrityError(expected, actual, size, length);
}

QString UpdateRepository::sha256OfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UpdateFetchError(QStringLiteral("не удалось прочитать файл обновления"));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file); // streams the file in blocks
    // toHex() writes lower-case digits, which is why the expected digest is lower-cased before the
    // comparison.
    return QString::fromLatin1(hash.result().toHex());
}

void UpdateRepository::deleteSilently(const QString& path)
{
    QFile::remove(path);
}

} // namespace korvane
