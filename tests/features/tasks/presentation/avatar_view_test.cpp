/*
 * Checks the avatar widget by grabbing it and reading one pixel of its fill. Without a picture the
 * fill must equal memberAvatarArgb for the same name and seed; with one, it must be the picture's
 * colour. The widget finds pictures through the shared AvatarImageCache, which the fixture sets up
 * and tests fill with insert(), so nothing touches the network.
 */
#include "features/tasks/domain/avatar_source_policy.h"
#include "features/tasks/domain/member_avatar_style.h"
#include "features/tasks/presentation/avatar_image_cache.h"
#include "features/tasks/presentation/avatar_view.h"

#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

const QString kAvatarAddress = QStringLiteral("https://backend.example/storage/v1/object/public/avatars/u1");

// Never answers: pictures come only through insert().
class SilentFetcher : public AvatarImageFetcher
{
public:
    // Drops the callback, so a load never finishes; the count shows whether the cache asked at
    // all.
    void fetch(const QUrl&, Done) override { ++asked; }
    int asked = 0;
};

QRgb topPixel(AvatarView& avatar)
{
    // Near the top of the circle, clear of the initials and of the edge.
    return avatar.grab().toImage().pixelColor(avatar.width() / 2, 4).rgba();
}

// The editor's, the members' and the profile's avatars must match the task rows'
// for one person: same fill, picked by the user id, whatever the name.
TEST(AvatarViewTest, FillsWithTheMembersRowColourPickedByTheSeed)
{
    const struct
    {
        QString name;
        QString seed;
    } cases[] = {{QStringLiteral("Анна Петрова"), QStringLiteral("user-17")},
                 {QStringLiteral("Борис"), QStringLiteral("user-4")},
                 {QStringLiteral("Вера"), QString()}};
    for (const auto& c : cases) {
        AvatarView avatar(c.name, c.seed, 28);
        EXPECT_EQ(topPixel(avatar), memberAvatarArgb(c.name, c.seed)) << c.name.toStdString();
    }
    // A different name with the same seed gives the same colour, so renaming a member does not
    // recolour them.
    EXPECT_EQ(memberAvatarArgb(QStringLiteral("Анна"), QStringLiteral("user-17")),
              memberAvatarArgb(QStringLiteral("Анна Петрова"), QStringLiteral("user-17")));
}

class AvatarViewCacheTest : public ::testing::Test
{
protected:
    AvatarViewCacheTest()
    {
        auto fetcher = std::make_unique<SilentFetcher>();
        // Taken before the move, as the cache owns the fetcher from then on.
        m_fetcher = fetcher.get();
        m_cache = std::make_unique<AvatarImageCache>(std::move(fetcher), AvatarSourcePolicy({QStringLiteral("backend.example")}),
                                                     QString());
        AvatarImageCache::setShared(m_cache.get());
    }
    // This body runs before m_cache is destroyed, so the shared pointer never refers to a dead
    // cache.
    ~AvatarViewCacheTest() override { AvatarImageCache::setShared(nullptr); }

    static QImage picture(const QColor& colour)
    {
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(colour);
        return image;
    }

    SilentFetcher* m_fetcher = nullptr;
    std::unique_ptr<AvatarImageCache> m_cache;
};

TEST_F(AvatarViewCacheTest, ShowsInitialsUntilTheCacheHasThePictureThenThePicture)
{
    const QString name = QStringLiteral("Анна Петрова");
    AvatarView avatar(name, QStringLiteral("user-17"), 64);
    avatar.setAddress(kAvatarAddress);
    // Created after setAddress, so it counts only the changes that the inserts below cause.
    QSignalSpy changed(&avatar, &AvatarView::imageChanged);
    EXPECT_EQ(topPixel(avatar), memberAvatarArgb(name, QStringLiteral("user-17")));
    EXPECT_FALSE(avatar.hasImage());
    EXPECT_EQ(m_fetcher->asked, 1) << "the shared cache loads it";

    m_cache->insert(kAvatarAddress, picture(Qt::green));
    // Checked with no event loop in between: insert() must notify the avatar before it returns.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(avatar.hasImage());
    EXPECT_EQ(QColor(topPixel(avatar)), QColor(Qt::green));

    // Another person's picture arriving leaves this avatar alone.
    m_cache->insert(QStringLiteral("https://backend.example/other.png"), picture(Qt::blue));
    // Still the one change from its own picture.
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(AvatarViewCacheTest, FollowsANewAddressAndFallsBackToInitialsWithoutOne)
{
    // The picture is in the cache before the avatar exists, so setAddress has to look it up
    // itself, with no later signal to rely on.
    m_cache->insert(kAvatarAddress, picture(Qt::red));
    const QString name = QStringLiteral("Борис");
    AvatarView avatar(name, QStringLiteral("user-4"), 44);
    // No address is set yet, so the cached picture must not show.
    EXPECT_FALSE(avatar.hasImage());
    avatar.setAddress(QStringLiteral("  ") + kAvatarAddress);
    EXPECT_EQ(avatar.address(), kAvatarAddress);
    EXPECT_EQ(QColor(topPixel(avatar)), QColor(Qt::red));

    // An empty address and one on a host the policy refuses must both end in initials; the first
    // pass is the one that takes the red picture away.
    for (const QString& none : {QString(), QStringLiteral("https://elsewhere.example/a.png")}) {
        SCOPED_TRACE(none.toStdString());
        avatar.setAddress(none);
        EXPECT_FALSE(avatar.hasImage());
        EXPECT_EQ(topPixel(avatar), memberAvatarArgb(name, QStringLiteral("user-4")));
    }
    EXPECT_EQ(m_fetcher->asked, 0) << "a refused address is never fetched";
}

} // namespace
} // namespace korvane::test
