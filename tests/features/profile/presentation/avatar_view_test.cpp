/*
 * Checks that a picture is requested only from an allowed host and kept only when it is within the
 * size cap. A local HTTP server answers with a small PNG or, for one path, an oversized BMP, and
 * records the requests it gets. An accepted picture is awaited through its signal, while the
 * refusals are given a bounded time by settle().
 */
#include "features/profile/presentation/avatar_view.h"

#include "support/fake_http_server.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane {
namespace {

QByteArray imageBytes(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class AvatarViewTest : public ::testing::Test
{
protected:
    AvatarViewTest()
        : server([this](const test::RecordedRequest& request) {
            return std::optional(test::FakeResponse{200, request.path() == QStringLiteral("/huge.png") ? huge : small, {}});
        })
    {
    }

    QString address(const QString& path) const { return server.baseUrl().toString() + path; }
    void settle()
    {
        // Waits up to 200 ms for the expected requests, then 300 ms more for replies to be handled
        // or an unwanted request to arrive.
        for (int i = 0; i < 20 && server.requests().size() < expectedRequests; ++i)
            QTest::qWait(10);
        QTest::qWait(300);
    }

    QByteArray small = imageBytes(8, 8, "PNG");
    // A readable image just over the cap (uncompressed).
    QByteArray huge = imageBytes(1024, 720, "BMP");
    // A running total for the whole test, not the number of requests in one step.
    int expectedRequests = 0;
    // Declared last, so both pictures exist before the server can answer with them.
    test::FakeHttpServer server;
};

TEST_F(AvatarViewTest, FetchesOnlyFromTheBackendsHostsAndWithinTheCap)
{
    AvatarView allowed(AvatarSourcePolicy({QStringLiteral("127.0.0.1")}));
    QSignalSpy loaded(&allowed, &AvatarView::imageChanged);
    expectedRequests = 1;
    allowed.setAddress(address(QStringLiteral("/a.png")));
    EXPECT_TRUE(loaded.wait(2000));
    EXPECT_TRUE(allowed.hasImage());

    // The policy names another host than the local server's, so the address below must be refused
    // before any request.
    AvatarView elsewhere(AvatarSourcePolicy({QStringLiteral("backend.example.com")}));
    elsewhere.setAddress(address(QStringLiteral("/b.png")));
    settle();
    EXPECT_EQ(server.countRequests(QStringLiteral("/b.png")), 0);
    EXPECT_FALSE(elsewhere.hasImage());

    // If the picture did not exceed the cap, the refusal below would prove nothing about size.
    ASSERT_GT(huge.size(), AvatarSourcePolicy::kMaxAvatarBytes);
    AvatarView tooLarge(AvatarSourcePolicy({QStringLiteral("127.0.0.1")}));
    expectedRequests = 2;
    tooLarge.setAddress(address(QStringLiteral("/huge.png")));
    settle();
    EXPECT_FALSE(tooLarge.hasImage());
}

} // namespace
} // namespace korvane
