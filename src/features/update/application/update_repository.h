#pragma once

#include "features/update/domain/app_release.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

namespace korvane {

class HttpTransport;
class ManifestFetch;

// A manifest or installer that could not be fetched: no answer, a refusal, a time
// limit, or an address the updater does not trust. The text is shown after
// "Не удалось проверить обновления: ".
class UpdateFetchError : public std::runtime_error
{
public:
    explicit UpdateFetchError(const QString& text, std::optional<int> status = std::nullopt)
        : std::runtime_error(text.toStdString())
        , m_text(text)
        , m_status(status)
    {
    }
    QString text() const { return m_text; }
    // The HTTP status when the server answered with a refusal.
    std::optional<int> status() const { return m_status; }

private:
    QString m_text;
    std::optional<int> m_status;
};

struct UpdateRepositoryOptions
{
    std::chrono::milliseconds manifestTimeout{15000};
    // The whole download, not just silence between packets: a trickling server
    // cannot keep the dialog busy for ever.
    std::chrono::milliseconds downloadTimeout{std::chrono::minutes(10)};
    QStringList installerExtensions;  // empty: the platform's installer types
    qint64 maxUnsizedDownload = 1LL << 30; // bytes, when the manifest names no size
    qint64 maxManifestBytes = 1LL << 20; // a manifest is a few hundred bytes
};

// The release manifest and the installer download. Both travel over https only
// (http to a loopback host is accepted for tests and a local server); the installer
// must come from the manifest's own host and is written, under a name the app
// chooses, into a private temporary directory that only this user can read.
class UpdateRepository : public QObject
{
    Q_OBJECT

public:
    using Progress = std::function<void(qint64 received, qint64 total)>;

    UpdateRepository(QUrl manifestUrl, QString installedVersion, UpdateRepositoryOptions options = {},
                     QObject* parent = nullptr);
    ~UpdateRepository() override;

    const QUrl& manifestUrl() const { return m_manifestUrl; }
    const QString& installedVersion() const { return m_installedVersion; }

    // The manifest body of a 200 answer. Throws UpdateFetchError otherwise. A check
    // that asks while another's request is under way shares that request.
    QCoro::Task<QByteArray> fetchManifest();
    // The release when the manifest names a newer version; none for a non-200 answer
    // or an older or equal version. Network and format failures reach the caller.
    QCoro::Task<std::optional<AppRelease>> checkForUpdate();

    // Downloads into "<private dir>/korvane_update.<ext>.part", checks size and
    // digest, and renames to "<private dir>/korvane_update.<ext>". Throws
    // UpdateFetchError or UpdateIntegrityError; nothing is left behind on failure.
    QCoro::Task<QString> downloadArtifact(QString url, std::optional<QString> sha256, std::optional<qint64> size,
                                          Progress progress);

    // Checks a downloaded file again right before it is opened: it must still be ours,
    // in the private directory, of the expected size and digest.
    void verifyDownloaded(const QString& path, const std::optional<QString>& sha256,
                          const std::optional<qint64>& size) const;

    static QString sha256OfFile(const QString& path);
    static void deleteSilently(const QString& path);
    // https, or http to a loopback host.
    static bool isTrustedUpdateUrl(const QUrl& url);

    // The private directory, created on first use; empty when it cannot be made.
    QString downloadDirectory();

private:
    QCoro::Task<QByteArray> requestManifest();
    QUrl checkedInstallerUrl(const QString& address) const;

    QUrl m_manifestUrl;
    QString m_installedVersion;
    UpdateRepositoryOptions m_options;
    HttpTransport* m_transport;
    QNetworkAccessManager* m_network;
    std::unique_ptr<QTemporaryDir> m_directory;
    std::shared_ptr<ManifestFetch> m_manifestFetch;
};

} // namespace korvane
