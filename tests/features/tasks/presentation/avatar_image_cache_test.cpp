/*
 * Tests the cache that loads avatar pictures and hands them out cut to circles. A call to circle()
 * returns a null image and starts the load; the fetched bytes are decoded later, and imageReady
 * tells that the next call will have the picture. Most tests hold the network back with a fake
 * fetcher and answer by hand, while two run the real HTTP fetcher against a local server. Tests
 * that share a cache with the painter must take it back before it is destroyed.
 */
#include "features/tasks/domain/member_avatar_style.h"
#include "features/tasks/presentation/avatar_image_cache.h"
#include "features/tasks/presentation/http_avatar_fetcher.h"
#include "features/tasks/presentation/task_card_painter.h"
#include "support/fake_http_server.h"
#include "support/local_backend_process.h"
#include "support/temp_database.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

const QString kAddress = QStringLiteral("https://backend.example/storage/v1/object/public/avatars/u1");

// Answers only when the test says so, like a slow network.
class FakeAvatarFetcher : public AvatarImageFetcher
{
public:
    // Keeps the callback instead of calling it, so a test can look at the cache while its load is
    // under way.
    void fetch(const QUrl& url, Done done) override { pending.append({url, std::move(done)}); }
    void answer(std::optional<QByteArray> bytes)
    {
        ASSERT_FALSE(pending.isEmpty());
        // Taken off the list before the callback runs, so pending holds only unanswered requests
        // even if the callback asks for another.
        auto [url, done] = pending.takeFirst();
        done(std::move(bytes));
    }
    QList<QPair<QUrl, Done>> pending;
};

QByteArray pngOf(const QColor& colour, int side = 40)
{
    QImage image(side, side, QImage::Format_ARGB32);
    // One flat colour, and PNG is lossless, so tests can compare a pixel exactly.
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A readable picture just over the size cap (uncompressed).
QByteArray pictureOverTheCap()
{
    QImage image(1024, 720, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // BMP keeps a flat colour large: at three bytes a pixel, 1024 × 720 is 2,211,840 bytes. As a
    // PNG it would shrink to a small file.
    image.save(&buffer, "BMP");
    return bytes;
}

class AvatarImageCacheTest : public ::testing::Test
{
protected:
    std::unique_ptr<AvatarImageCache> makeCache(const QString& disk = {})
    {
        auto fetcher = std::make_unique<FakeAvatarFetcher>();
        // The cache takes ownership on the next line, so this pointer is good only while that
        // cache lives, and each makeCache call redirects it to the newest one.
        m_fetcher = fetcher.get();
        auto cache = std::make_unique<AvatarImageCache>(std::move(fetcher), AvatarSourcePolicy({QStringLiteral("backend.example")}), disk);
        // Tests move time on by changing m_now. The lambda holds the fixture, so the cache must
        // not outlive it.
        cache->setClock([this] { return m_now; });
        return cache;
    }
    static bool waitReady(AvatarImageCache& cache)
    {
        // The spy sees only signals sent after this line, so call this before the event loop has
        // had a chance to deliver the picture; otherwise the wait times out.
        QSignalSpy ready(&cache, &AvatarImageCache::imageReady);
        return ready.wait(5000);
    }

    FakeAvatarFetcher* m_fetcher = nullptr;
    QDateTime m_now = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
};

TEST_F(AvatarImageCacheTest, LoadsOnceInTheBackgroundAndCutsOneCirclePerSize)
{
    auto cache = makeCache();
    EXPECT_TRUE(cache->circle(kAddress, 44).isNull()) << "nothing until it has loaded";
    // The surrounding spaces must be trimmed before the lookup, or this would count as a second
    // address and be fetched again.
    EXPECT_TRUE(cache->circle(QStringLiteral("  ") + kAddress + QStringLiteral(" "), 66).isNull());
    ASSERT_EQ(m_fetcher->pending.size(), 1) << "one fetch per address, whatever the size or spacing";
    EXPECT_TRUE(cache->isLoading(kAddress));

    m_fetcher->answer(pngOf(Qt::red));
    ASSERT_TRUE(waitReady(*cache));
    const QImage small = cache->circle(kAddress, 44);
    ASSERT_EQ(small.size(), QSize(44, 44));
    EXPECT_EQ(small.pixelColor(22, 22), QColor(Qt::red));
    EXPECT_EQ(small.pixelColor(0, 0).alpha(), 0) << "cut to a circle";
    // Equal cache keys mean both QImages share the same pixels, so the second call did not cut a
    // new circle.
    EXPECT_EQ(cache->circle(kAddress, 44).cacheKey(), small.cacheKey()) << "cut once per size";
    EXPECT_EQ(cache->circle(kAddress, 66).size(), QSize(66, 66));
    EXPECT_TRUE(m_fetcher->pending.isEmpty());
}

TEST_F(AvatarImageCacheTest, NeverFetchesAddressesThePolicyRefuses)
{
    auto cache = makeCache();
    // In turn: no address, plain http, a foreign host, a local file, a login inside the address
    // and text that is no address.
    const QStringList refused{QString(), QStringLiteral("http://backend.example/a.png"),
                              QStringLiteral("https://elsewhere.example/a.png"), QStringLiteral("file:///etc/passwd"),
                              QStringLiteral("https://user:pw@backend.example/a.png"), QStringLiteral("не адрес")};
    for (const QString& address : refused)
        EXPECT_TRUE(cache->circle(address, 44).isNull()) << address.toStdString();
    EXPECT_TRUE(m_fetcher->pending.isEmpty());
}

TEST_F(AvatarImageCacheTest, AFailedPictureKeepsInitialsAndIsTriedAgainLater)
{
    struct Case
    {
        const char* what;
        std::optional<QByteArray> answer;
    };
    const Case cases[] = {{"no answer", std::nullopt},
                          {"not a picture", QByteArray("<html>nope</html>")},
                          {"over the size cap", pictureOverTheCap()}};
    // Guards the third case: a picture under the cap would decode and test nothing about size.
    ASSERT_GT(cases[2].answer->size(), AvatarSourcePolicy::kMaxAvatarBytes);
    for (const Case& c : cases) {
        // A new cache for each case, so no earlier failure is remembered.
        auto cache = makeCache();
        cache->circle(kAddress, 44);
        m_fetcher->answer(c.answer);
        // Waits for loading to end rather than for imageReady, as no picture becomes ready here.
        QTRY_VERIFY_WITH_TIMEOUT(!cache->isLoading(kAddress), 5000);
        EXPECT_TRUE(cache->circle(kAddress, 44).isNull()) << c.what;
        EXPECT_TRUE(m_fetcher->pending.isEmpty()) << c.what << ": no new fetch on every paint";
        // Exactly the retry interval, so the limit itself already allows a new attempt.
        m_now = m_now.addMSecs(AvatarImageCache::kRetryAfterMs);
        cache->circle(kAddress, 44);
        EXPECT_EQ(m_fetcher->pending.size(), 1) << c.what << ": tried again after a while";
        m_fetcher->pending.clear();
    }
}

TEST_F(AvatarImageCacheTest, KeepsPicturesOnDiskForTheNextStart)
{
    QTemporaryDir dir;
    {
        // The inner scope destroys the first cache, so the second can have the picture only from
        // the folder.
        auto first = makeCache(dir.path());
        first->circle(kAddress, 44);
        // With a folder given, the request may come after circle() has returned, so the test waits
        // for it before answering.
        QTRY_COMPARE_WITH_TIMEOUT(m_fetcher->pending.size(), 1, 5000);
        m_fetcher->answer(pngOf(Qt::blue));
        ASSERT_TRUE(waitReady(*first));
    }
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_FALSE(files.first().contains(QStringLiteral("backend"))) << "files are named by a hash, not the address";

    // This also points m_fetcher at the new cache's fetcher, so the check for no fetch below
    // concerns the second start alone.
    auto second = makeCache(dir.path());
    // Null at first even with the file there: a picture from disk arrives through imageReady too.
    EXPECT_TRUE(second->circle(kAddress, 44).isNull());
    ASSERT_TRUE(waitReady(*second));
    EXPECT_TRUE(m_fetcher->pending.isEmpty()) << "read from disk, not fetched";
    EXPECT_EQ(second->circle(kAddress, 44).pixelColor(22, 22), QColor(Qt::blue));
}

// The whole path as the app takes it: the loopback backend serves the stored
// picture, the HTTP fetcher brings it, the cache decodes it.
TEST_F(AvatarImageCacheTest, ShowsThePictureTheLoopbackBackendServes)
{
    LocalBackendProcess backend;
    ASSERT_TRUE(backend.isRunning()) << backend.output().toStdString();
    const QString folder = backend.dataFile() + QStringLiteral(".avatars");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile stored(folder + QStringLiteral("/user-anna"));
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    stored.write(pngOf(Qt::magenta));
    // Closing flushes the bytes, which the backend, a separate process, could otherwise miss.
    stored.close();

    AvatarImageCache cache(std::make_unique<HttpAvatarFetcher>(), AvatarSourcePolicy({QStringLiteral("127.0.0.1")}), QString());
    const QString address = backend.baseUrl() + QStringLiteral("/storage/v1/object/public/avatars/user-anna");
    EXPECT_TRUE(cache.circle(address, 44).isNull());
    ASSERT_TRUE(waitReady(cache));
    EXPECT_EQ(cache.circle(address, 44).pixelColor(22, 22), QColor(Qt::magenta));

    const QString missing = backend.baseUrl() + QStringLiteral("/storage/v1/object/public/avatars/nobody");
    cache.circle(missing, 44);
    QTRY_VERIFY_WITH_TIMEOUT(!cache.isLoading(missing), 5000);
    EXPECT_TRUE(cache.circle(missing, 44).isNull()) << "a missing picture leaves the initials";
}

// The window that asked for a picture goes (sign-out, a switch of account) while
// the picture is on its way: the answer reaches nothing that is gone.
TEST_F(AvatarImageCacheTest, APictureThatArrivesAfterItsCacheIsGoneIsDropped)
{
    // Declared before the server because the handler refers to it; locals are destroyed in reverse
    // order, so the server goes first.
    std::unique_ptr<AvatarImageCache> cache;
    FakeHttpServer server([&](const RecordedRequest&) {
        // Destroys the cache in the middle of its own request, and the reply is still sent
        // afterwards.
        cache.reset();
        return std::optional(FakeResponse{200, pngOf(Qt::blue), {{"Content-Type", "image/png"}}});
    });
    cache = std::make_unique<AvatarImageCache>(std::make_unique<HttpAvatarFetcher>(),
                                               AvatarSourcePolicy({QStringLiteral("127.0.0.1")}), QString());
    const QString address = server.baseUrl().toString() + QStringLiteral("/storage/v1/object/public/avatars/u1");
    EXPECT_TRUE(cache->circle(address, 44).isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cache; }, 10000));
    // Gives a late reply the chance to be delivered, which is when a callback into the destroyed
    // cache would do harm.
    drainEvents();
    EXPECT_EQ(server.requests().size(), 1);
}

// The painted avatar: initials in the member's colour until the picture is there.
TEST_F(AvatarImageCacheTest, PainterShowsInitialsUntilThePictureArrives)
{
    auto cache = makeCache();
    // paintAvatar takes no cache argument, so the picture reaches it through the shared one.
    AvatarImageCache::setShared(cache.get());
    const QString name = QStringLiteral("Анна Петрова");
    auto paint = [&] {
        QImage canvas(28, 28, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        TaskCardPainter::paintAvatar(painter, QRectF(0, 0, 28, 28), name, QStringLiteral("user-17"), kAddress);
        return canvas;
    };
    // Ten pixels above the centre of a circle of radius 14: inside the fill, but above the
    // initials.
    EXPECT_EQ(paint().pixelColor(14, 4).rgba(), memberAvatarArgb(name, QStringLiteral("user-17")));
    cache->insert(kAddress, QImage::fromData(pngOf(Qt::green)));
    EXPECT_EQ(paint().pixelColor(14, 4), QColor(Qt::green));
    // The cache dies at the end of this test, and the shared pointer would be left dangling for
    // the next one.
    AvatarImageCache::setShared(nullptr);
}

} // namespace
} // namespace korvane::test
