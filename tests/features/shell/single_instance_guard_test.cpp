#include "features/shell/application/single_instance_guard.h"
#include "support/qt_printers.h"

#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(SingleInstanceGuardTest, ASecondStartHandsItsLinkToTheFirst)
{
    const QString name = QStringLiteral("korvane-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstanceGuard first(name);
    ASSERT_TRUE(first.claim(QString()));
    QSignalSpy received(&first, &SingleInstanceGuard::messageReceived);

    SingleInstanceGuard second(name);
    EXPECT_FALSE(second.claim(QStringLiteral("korvane://projects/p1")));
    ASSERT_TRUE(received.wait(2000));
    EXPECT_EQ(received.at(0).at(0).toString(), QStringLiteral("korvane://projects/p1"));
}

} // namespace
} // namespace korvane
