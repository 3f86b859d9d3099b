/*
 * Checks how WindowFocusObserver answers whenFocused(): with true when focus is there or arrives,
 * with false when the time limit passes first, and once per request. No window is involved, as the
 * tests report focus through setFocused().
 */
#include "shared/util/window_focus_observer.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace korvane {
namespace {

TEST(WindowFocusObserverTest, AnswersOnFocusOrAfterItsTimeLimit)
{
    WindowFocusObserver observer;
    QObject receiver;
    QList<bool> answers;
    const auto record = [&](bool focused) { answers << focused; };

    observer.whenFocused(&receiver, record); // focused from the start: at once, but not synchronously
    EXPECT_TRUE(answers.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, QList<bool>{true});

    answers.clear();
    observer.setFocused(false);
    observer.whenFocused(&receiver, record, 5000);
    // Reporting the same unfocused state again must not count as an answer.
    observer.setFocused(false);
    EXPECT_TRUE(answers.isEmpty());
    observer.setFocused(true);
    // No events are processed in between, so a waiting request is answered inside setFocused().
    EXPECT_EQ(answers, QList<bool>{true});

    // Never focused: the time limit answers, once.
    answers.clear();
    observer.setFocused(false);
    observer.whenFocused(&receiver, record, 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.isEmpty(); }, 20000));
    // Focus that comes after the limit must not add a second answer.
    observer.setFocused(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, QList<bool>{false});
}

TEST(WindowFocusObserverTest, AGoneReceiverHearsNothing)
{
    WindowFocusObserver observer;
    observer.setFocused(false);
    bool called = false;
    auto receiver = std::make_unique<QObject>();
    observer.whenFocused(receiver.get(), [&](bool) { called = true; }, 5000);
    // Destroyed while its request is still waiting, well inside the limit.
    receiver.reset();
    observer.setFocused(true);
    EXPECT_FALSE(called);
}

} // namespace
} // namespace korvane
