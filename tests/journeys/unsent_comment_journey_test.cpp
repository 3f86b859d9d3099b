#include "journey_harness.h"

#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

const QString kComposerHint = QStringLiteral("Добавить комментарий, @ - упомянуть");

// A types a comment on a task of a shared project and signs out without sending it;
// B, a member of the project, signs in on the same computer and opens the task: the
// composer is empty, so nothing of A's can be sent under B's name.
TEST(JourneyTest, AnUnsentCommentLeavesWithItsAccount)
{
    JourneyHarness journey;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.registerAndLand(QStringLiteral("kira@example.ru"), JourneyHarness::password());
    EXPECT_TRUE(journey.quickAdd(QStringLiteral("Купить подарки #Семья")));

    // A shares the project with members through a link.
    const QString link = journey.copyShareLink(QStringLiteral("Семья"), false);
    ASSERT_FALSE(link.isEmpty());
    journey.press(QKeySequence(Qt::Key_Escape));

    // A opens the task, types a comment and leaves it unsent.
    journey.click(QStringLiteral("Купить подарки"));
    journey.type(kComposerHint, QStringLiteral("Торт беру я"));
    journey.press(QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(journey.waitUntil([&] { return !journey.isShown(kComposerHint); }));

    // A signs out; B registers on the same computer, joins and opens the task.
    journey.signOut();
    journey.registerAndLand(QStringLiteral("lev@example.ru"), JourneyHarness::password());
    journey.openLink(link);
    EXPECT_TRUE(journey.waitUntil([&] { return journey.isShown(QStringLiteral("Купить подарки")); }))
        << "the shared task never showed";
    journey.click(QStringLiteral("Купить подарки"));
    auto* composer = qobject_cast<QPlainTextEdit*>(journey.waitFor(kComposerHint));
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->toPlainText().toStdString(), std::string());
}

} // namespace
} // namespace korvane::test
