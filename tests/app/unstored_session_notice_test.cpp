#include "app/unstored_session_notice.h"
#include "database/device_settings.h"
#include "shared/backend/backend_test_support.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/snack_bar.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

// A sign-in whose session the credential store cannot keep: the window says so
// once, and the device's settings note it for the overlay until a session is kept.
class UnstoredSessionNoticeTest : public BackendClientFixture
{
protected:
    UnstoredSessionNoticeTest() { window.resize(800, 600); }

    bool told() const
    {
        SnackBar* snack = AppSnack::current(const_cast<QWidget*>(&window));
        return snack && snack->text() == UnstoredSessionNotice::text();
    }

    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QWidget window;
    DeviceSettings device{QStringLiteral(":memory:")};
    UnstoredSessionNotice notice{auth(), device, [this] { return &window; }};
};

TEST_F(UnstoredSessionNoticeTest, ASessionTheStoreCannotKeepIsToldOnceAndNotedForTheOverlay)
{
    secrets.setAvailable(false);
    signIn();
    settle();
    ASSERT_TRUE(told());
    EXPECT_TRUE(UnstoredSessionNotice::isNoted(device));

    // A refreshed session fails the same way: the person is not told again.
    AppSnack::current(&window)->removeNow();
    signIn(QStringLiteral("access-2"));
    settle();
    EXPECT_EQ(AppSnack::current(&window), nullptr);
    EXPECT_TRUE(UnstoredSessionNotice::isNoted(device));

    // The store answers again and keeps the next session: the note goes.
    secrets.setAvailable(true);
    signIn(QStringLiteral("access-3"));
    settle();
    EXPECT_FALSE(UnstoredSessionNotice::isNoted(device));
}

TEST_F(UnstoredSessionNoticeTest, AKeptSessionTellsNothing)
{
    signIn();
    settle();
    EXPECT_EQ(AppSnack::current(&window), nullptr);
    EXPECT_FALSE(UnstoredSessionNotice::isNoted(device));
}

} // namespace
} // namespace korvane::test
