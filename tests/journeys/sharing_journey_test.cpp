#include "journey_harness.h"

#include <QTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

// A shares a project through a viewer's link; B, on the same computer after A signed
// out, opens the link, joins, sees the project and its task, and cannot edit it.
TEST(JourneyTest, Sharing)
{
    JourneyHarness journey;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.registerAndLand(QStringLiteral("kira@example.ru"), JourneyHarness::password());
    EXPECT_TRUE(journey.quickAdd(QStringLiteral("Купить подарки #Семья")));

    // A makes a link for viewers and copies it.
    const QString link = journey.copyShareLink(QStringLiteral("Семья"), true);
    ASSERT_FALSE(link.isEmpty());

    // A signs out; B registers on the same computer and opens the link.
    journey.press(QKeySequence(Qt::Key_Escape));
    journey.signOut();
    journey.registerAndLand(QStringLiteral("lev@example.ru"), JourneyHarness::password());
    // The project comes down within moments of joining: well inside the join page's
    // own wait, which would otherwise open an empty project.
    journey.openLink(link);
    EXPECT_TRUE(journey.waitUntil([&] { return journey.isShown(QStringLiteral("Купить подарки")); }))
        << "the shared task never showed";
    journey.waitFor(QStringLiteral("Семья"));

    // A viewer's editor cannot change the task.
    journey.click(QStringLiteral("Купить подарки"));
    auto* title = qobject_cast<QTextEdit*>(journey.waitFor(QStringLiteral("Название задачи")));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isReadOnly());
    title->setFocus(Qt::MouseFocusReason);
    journey.typeIntoFocus(QStringLiteral(" и торт"));
    EXPECT_EQ(title->toPlainText().toStdString(), QStringLiteral("Купить подарки").toStdString());
}

} // namespace
} // namespace korvane::test
