/*
 * Serves circular avatar pictures from memory and fills that memory in the background. A first
 * call to circle starts load, which tries the disk on a worker thread; a miss goes on to fetch and
 * then decodeFetched, and both paths end in finish. finish sets the entry's state and, on success,
 * emits imageReady, after which circle can cut the picture. The worker functions use copies of
 * their arguments and touch no members; their results are handled back on the cache's own thread.
 */
#include "features/tasks/presentation/avatar_image_cache.h"

#include "features/tasks/presentation/avatar_image_decoder.h"
#include "features/tasks/presentation/http_avatar_fetcher.h"
#include "shared/backend/backend_client.h"
#include "shared/backend/backend_config.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace korvane {

namespace {

// Not an owner: setShared may put a caller's object here, and the destructor clears the pointer so
// that shared doesn't return a destroyed cache.
AvatarImageCache* g_shared = nullptr;

// Worker side: the file's bytes when it is fresh enough, decoded.
QImage readDisk(const QString& file, const QDateTime& now)
{
    if (file.isEmpty())
        return {};
    const QFileInfo info(file);
    // The file's modification time serves as its age. A stale file reads as missing, so the
    // picture is fetched again and its new bytes replace the old.
    if (!info.exists() || info.lastModified().secsTo(now) > AvatarImageCache::kDiskLifetimeSecs)
        return {};
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return AvatarImageDecoder::decode(in.read(AvatarSourcePolicy::kMaxAvatarBytes + 1));
}

// Worker side: decodes the fetched bytes and keeps them on disk when they are a picture.
QImage decodeAndStore(const QByteArray& bytes, const QString& file)
{
    QImage image = AvatarImageDecoder::decode(bytes);
    if (!image.isNull() && !file.isEmpty()) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        // QSaveFile puts the new content in place on commit, so a failed write leaves the earlier
        // file as it was; the decoded picture is returned either way.
        QSaveFile out(file);
        if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size())
            out.commit();
    }
    return image;
}

} // namespace

AvatarImageCache::AvatarImageCache(std::unique_ptr<AvatarImageFetcher> fetcher, AvatarSourcePolicy policy,
                                   QString diskDirectory, QObject* parent)
    : AvatarImageCache(std::move(fetcher), [policy](const QUrl& url) { return policy.allows(url); },
                       std::move(diskDirectory), parent)
{
}

AvatarImageCache::AvatarImageCache(std::unique_ptr<AvatarImageFetcher> fetcher, SourceCheck allows,
                                   QString diskDirectory, QObject* parent)
    : QObject(parent)
    , m_fetcher(std::move(fetcher))
    , m_allows(std::move(allows))
    , m_diskDirectory(std::move(diskDirectory))
{
}

AvatarImageCache::~AvatarImageCache()
{
    if (g_shared == this)
        g_shared = nullptr;
}

AvatarImageCache& AvatarImageCache::shared()
{
    if (!g_shared) {
        // Pictures only from the backend's own host.
        auto allows = [](const QUrl& url) {
            // Looked up on each check, so a backend that appears or changes later is followed;
            // without one the address is refused.
            BackendClient* backend = BackendClient::instance();
            return backend && AvatarSourcePolicy({backend->config().baseUrl.host()}).allows(url);
        };
        const QString cacheRoot = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        g_shared = new AvatarImageCache(std::make_unique<HttpAvatarFetcher>(), allows,
                                        cacheRoot.isEmpty() ? QString() : cacheRoot + QStringLiteral("/avatars"),
                                        QCoreApplication::instance());
    }
    return *g_shared;
}

void AvatarImageCache::setShared(AvatarImageCache* cache)
{
    g_shared = cache;
}

QImage AvatarImageCache::circle(const QString& rawAddress, int pixelSize)
{
    const QString address = rawAddress.trimmed();
    if (address.isEmpty() || pixelSize <= 0)
        return {};
    auto it = m_entries.find(address);
    if (it == m_entries.end()) {
        // A refused address gets no entry, so the check runs again on the next call.
        if (!m_allows(QUrl(address, QUrl::StrictMode)))
            return {};
        load(address);
        return {};
    }
    Entry& entry = *it;
    entry.lastUse = ++m_useCounter;
    // A picture that failed at 12:00:00 is loaded again by a call at 12:01:00 or later, not at
    // 12:00:59. The key already exists, so load doesn't evict or insert, and the reference to the
    // entry still holds afterwards.
    if (entry.state == State::Failed && entry.failedAt.msecsTo(m_clock()) >= kRetryAfterMs)
        load(address);
    if (entry.state != State::Ready)
        return {};
    auto sized = entry.circles.constFind(pixelSize);
    if (sized != entry.circles.constEnd())
        return *sized;
    const QImage cut = AvatarImageDecoder::circle(entry.master, pixelSize);
    entry.circles.insert(pixelSize, cut);
    return cut;
}

bool AvatarImageCache::isLoading(const QString& address) const
{
    auto it = m_entries.constFind(address.trimmed());
    return it != m_entries.constEnd() && it->state == State::Loading;
}

void AvatarImageCache::insert(const QString& address, const QImage& master)
{
    finish(address.trimmed(), master);
}

QString AvatarImageCache::diskFileOf(const QString& address) const
{
    if (m_diskDirectory.isEmpty())
        return {};
    // Named by a hash: the address never becomes part of a path.
    return m_diskDirectory + QLatin1Char('/')
        + QString::fromLatin1(QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void AvatarImageCache::load(const QString& address)
{
    // Makes room before inserting: with 400 entries one goes, and the new one brings the table
    // back to 400.
    if (m_entries.size() >= kMaxEntries && !m_entries.contains(address))
        evictOldest();
    Entry& entry = m_entries[address];
    // Set before the work starts, so repeated paints find Loading and start no second load.
    entry.state = State::Loading;
    entry.lastUse = ++m_useCounter;
    const QString file = diskFileOf(address);
    if (file.isEmpty()) {
        fetch(address);
        return;
    }
    auto* watcher = new QFutureWatcher<QImage>(this);
    // Connected before setFuture so that a job that finishes at once is still noticed.
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, address] {
        watcher->deleteLater();
        const QImage image = watcher->result();
        if (image.isNull())
            fetch(address);
        else
            finish(address, image);
    });
    // The clock is read here, on the calling thread, so the worker doesn't run the injected
    // function.
    watcher->setFuture(QtConcurrent::run(readDisk, file, m_clock()));
}

void AvatarImageCache::fetch(const QString& address)
{
    // The callback may come after the cache is gone; the guarded pointer is null then.
    QPointer<AvatarImageCache> self(this);
    m_fetcher->fetch(QUrl(address, QUrl::StrictMode), [self, address](std::optional<QByteArray> bytes) {
        if (!self)
            return;
        if (!bytes || bytes->size() > AvatarSourcePolicy::kMaxAvatarBytes)
            self->finish(address, {});
        else
            self->decodeFetched(address, *bytes);
    });
}

void AvatarImageCache::decodeFetched(const QString& address, const QByteArray& bytes)
{
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, address] {
        watcher->deleteLater();
        finish(address, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(decodeAndStore, bytes, diskFileOf(address)));
}

void AvatarImageCache::finish(const QString& address, const QImage& master)
{
    Entry& entry = m_entries[address];
    // Circles cut from the earlier master must not outlive it.
    entry.circles.clear();
    entry.lastUse = ++m_useCounter;
    if (master.isNull()) {
        // Initials stay; the picture is tried again later.
        entry.state = State::Failed;
        entry.master = QImage();
        entry.failedAt = m_clock();
        return;
    }
    entry.state = State::Ready;
    entry.master = master;
    // Emitted last, since a connected slot may call circle at once and must find the entry Ready.
    Q_EMIT imageReady(address);
}

void AvatarImageCache::evictOldest()
{
    auto oldest = m_entries.end();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        // Loading entries stay, because their job would still end in finish and put the entry
        // back. With last uses 5 and 9 ready and 2 loading, 5 goes.
        if (it->state != State::Loading && (oldest == m_entries.end() || it->lastUse < oldest->lastUse))
            oldest = it;
    }
    if (oldest != m_entries.end())
        m_entries.erase(oldest);
}

} // namespace korvane
