#pragma once

#include "features/tasks/domain/avatar_source_policy.h"
#include "features/tasks/presentation/avatar_image_fetcher.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>

#include <memory>

namespace korvane {

// Members' avatar pictures for every painted avatar. `circle` never blocks: it
// answers from memory or answers "not yet" and starts a load, after which
// `imageReady` asks the views to repaint. Loading reads the disk cache and decodes
// on worker threads and fetches through the fetcher; each picture is decoded once
// and cut to a circle once per size. Addresses the policy refuses are never fetched.
class AvatarImageCache : public QObject
{
    Q_OBJECT

public:
    // A failed picture is tried again after this long, on the next paint.
    static constexpr qint64 kRetryAfterMs = 60 * 1000;
    // Pictures on disk are fetched again after a week.
    static constexpr qint64 kDiskLifetimeSecs = 7 * 24 * 3600;
    static constexpr int kMaxEntries = 400;

    using SourceCheck = std::function<bool(const QUrl&)>;

    // `diskDirectory` empty: memory only.
    AvatarImageCache(std::unique_ptr<AvatarImageFetcher> fetcher, AvatarSourcePolicy policy, QString diskDirectory,
                     QObject* parent = nullptr);
    // `allows` is asked for each new address (the app's asks the current backend).
    AvatarImageCache(std::unique_ptr<AvatarImageFetcher> fetcher, SourceCheck allows, QString diskDirectory,
                     QObject* parent = nullptr);
    ~AvatarImageCache() override;

    // The app's cache (fetching from the backend's host, disk under the cache
    // folder); created on first use.
    static AvatarImageCache& shared();
    // Replaces the app's cache (tests, screenshots); the caller keeps ownership.
    static void setShared(AvatarImageCache* cache);

    // The picture cut to a circle of `pixelSize` device pixels, or a null image
    // while it loads, when there is none, or when the address is refused.
    QImage circle(const QString& address, int pixelSize);
    bool isLoading(const QString& address) const;
    // For tests and the screenshot tool: a picture as if it had been fetched.
    void insert(const QString& address, const QImage& master);
    // Injectable clock for the retry rule.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

Q_SIGNALS:
    void imageReady(const QString& address);

private:
    enum class State { Loading, Ready, Failed };
    struct Entry
    {
        State state = State::Loading;
        QImage master;
        QHash<int, QImage> circles;
        QDateTime failedAt;
        quint64 lastUse = 0;
    };

    void load(const QString& address);
    void fetch(const QString& address);
    void decodeFetched(const QString& address, const QByteArray& bytes);
    void finish(const QString& address, const QImage& master);
    QString diskFileOf(const QString& address) const;
    void evictOldest();

    std::unique_ptr<AvatarImageFetcher> m_fetcher;
    SourceCheck m_allows;
    QString m_diskDirectory;
    QHash<QString, Entry> m_entries;
    quint64 m_useCounter = 0;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTimeUtc(); };
};

} // namespace korvane
