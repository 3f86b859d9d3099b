#include "app/guarded_application.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/snack_bar.h"

#include <QSignalBlocker>
#include <QTimer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace korvane {
namespace {

// A handler that fails as a storage write on a full disk does.
class FailingButton : public QWidget
{
protected:
    void mousePressEvent(QMouseEvent*) override { throw std::runtime_error("database or disk is full"); }
};

QString snackText(QWidget& window)
{
    const SnackBar* snack = AppSnack::current(&window);
    return snack ? snack->text() : QString();
}

TEST(GuardedApplicationTest, AnExceptionLeavingAHandlerIsReportedAndTheAppRunsOn)
{
    auto* app = qobject_cast<GuardedApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const int escapedBefore = app->escapedExceptions();
    QWidget window;
    window.resize(600, 400);
    auto* button = new FailingButton;
    button->setParent(&window);
    button->setGeometry(10, 10, 100, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    {
        // This one escape is the point of the test, not a failure of it.
        const QSignalBlocker expected(app);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(app->escapedExceptions(), escapedBefore + 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return snackText(window) == GuardedApplication::unexpectedFailureText(); }));
    // The event loop still runs: a timer fires afterwards.
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&fired] { return fired; }));
}

} // namespace
} // namespace korvane
