/*
 * Exercises two small state holders behind the task list: the set of picked tasks and the keyboard
 * focus over the visible rows. Both announce changes through a changed signal, and the tests count
 * those signals as well as reading the state, because a missing or surplus signal matters as much
 * as a wrong value. The focus depends on the row list: moves are worked out from it, and replacing
 * it can drop the focus.
 */
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_keyboard_focus.h"
#include "support/qt_printers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

TEST(SelectedTaskIds, KeepsPickOrderAndPublishesEveryChange)
{
    SelectedTaskIds selection;
    QSignalSpy published(&selection, &SelectedTaskIds::changed);
    selection.toggle("b");
    selection.toggle("a");
    EXPECT_EQ(selection.ids(), QStringList({"b", "a"}));
    selection.toggle("b");
    // The first of these two toggles takes "b" out, and the second appends it at the end, which
    // turns b, a into a, b.
    selection.toggle("b");
    EXPECT_EQ(selection.ids(), QStringList({"a", "b"}));
    selection.remove("missing");
    // Four toggles and the removal of an id that was not picked make five signals, so a removal
    // that finds nothing is announced as well.
    EXPECT_EQ(published.count(), 5);
    // What clear() returns is already empty, although "a" and "b" were picked until this call.
    EXPECT_TRUE(selection.clear().isEmpty());
    EXPECT_TRUE(selection.ids().isEmpty());
}

class TaskKeyboardFocusTest : public testing::Test
{
protected:
    // "A" is given twice on purpose, so that each test starts from a list that had a repeat to
    // drop.
    TaskKeyboardFocusTest() { m_focus.setVisibleTasks({"A", "B", "A", "C"}); }

    std::optional<QString> active() const { return m_focus.state().activeTaskId; }

    TaskKeyboardFocus m_focus;
    // Declared after m_focus because it connects to it on construction. It is already listening
    // when the constructor body sets the rows, so tests that count signals clear it first.
    QSignalSpy m_published{&m_focus, &TaskKeyboardFocus::changed};
};

TEST_F(TaskKeyboardFocusTest, StoresVisibleRowsWithoutRepeats)
{
    EXPECT_EQ(m_focus.state().visibleTaskIds, QStringList({"A", "B", "C"}));
}

TEST_F(TaskKeyboardFocusTest, MovesWithinTheRows)
{
    // Moves stop at the ends instead of wrapping: from "C" by 5 stays on "C" and publishes
    // nothing. With no focus, a step down enters at the first row and a step up at the last. An id
    // that is not among the rows, "gone", counts as no focus, so a step of 1 lands on "A".
    const struct
    {
        std::optional<QString> from;
        int delta;
        std::optional<QString> to;
        bool publishes;
    } cases[] = {
        {std::nullopt, 1, "A", true},
        {std::nullopt, -1, "C", true},
        {"C", 5, "C", false},
        {"A", -3, "A", false},
        {"A", 1, "B", true},
        {"B", 0, "B", false},
        {"gone", 1, "A", true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.from.value_or("none").toStdString() + " by " + std::to_string(test.delta));
        // The focus carries over from the previous case, so it is set or cleared here.
        // clearActive() acts on the active id alone, which is why the current one is passed to it.
        if (test.from)
            m_focus.setActive(*test.from);
        else
            m_focus.clearActive(active().value_or(QString()));
        m_published.clear();
        m_focus.moveBy(test.delta);
        EXPECT_EQ(active(), test.to);
        EXPECT_EQ(m_published.count(), test.publishes ? 1 : 0);
    }
}

TEST_F(TaskKeyboardFocusTest, FocusFollowsTheVisibleRows)
{
    m_focus.setActive("B");
    m_published.clear();
    // The same rows in the same order publish nothing.
    m_focus.setVisibleTasks({"A", "B", "C"});
    EXPECT_EQ(m_published.count(), 0);
    // "B" is no longer visible, so the focus goes with it, and both changes share one signal.
    m_focus.setVisibleTasks({"A", "C"});
    EXPECT_EQ(active(), std::nullopt);
    EXPECT_EQ(m_published.count(), 1);
    m_focus.setActive("A");
    m_focus.setVisibleTasks({});
    // With no rows there is nothing to enter, so the state stays equal to a default one.
    m_focus.moveBy(1);
    EXPECT_EQ(m_focus.state(), TaskKeyboardFocusState());
}

// A long list adds its rows a stretch at a time: each stretch joins the rows at its
// place, the focused row stays, and one that would repeat a row is refused whole.
TEST_F(TaskKeyboardFocusTest, RowsAddedAStretchAtATimeJoinAtTheirPlace)
{
    const struct
    {
        const char* name;
        qsizetype at;
        QStringList ids;
        bool taken;
        QStringList visible;
    } cases[] = {
        {"in the middle", 1, {"x", "y"}, true, {"A", "x", "y", "B", "C"}},
        {"at the top", 0, {"x"}, true, {"x", "A", "B", "C"}},
        {"at the end", 3, {"x", "y"}, true, {"A", "B", "C", "x", "y"}},
        {"past the end", 9, {"x"}, true, {"A", "B", "C", "x"}},
        {"nothing", 1, {}, true, {"A", "B", "C"}},
        {"a row shown already", 1, {"x", "C"}, false, {"A", "B", "C"}},
        {"a row twice", 1, {"x", "x"}, false, {"A", "B", "C"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        m_focus.setVisibleTasks({"A", "B", "C"});
        m_focus.setActive("B");
        m_published.clear();
        // The version must move exactly when the rows do: a refused stretch and an empty one both
        // leave it alone.
        const quint64 version = m_focus.visibleTasksVersion();
        EXPECT_EQ(m_focus.insertVisibleTasks(test.at, test.ids), test.taken);
        EXPECT_EQ(m_focus.state().visibleTaskIds, test.visible);
        EXPECT_EQ(active(), QString("B"));
        const bool changed = test.taken && !test.ids.isEmpty();
        EXPECT_EQ(m_published.count(), changed ? 1 : 0);
        EXPECT_EQ(m_focus.visibleTasksVersion() != version, changed);
    }
    // The rows added are walked like the others, and a later whole order still drops
    // what it repeats of them.
    m_focus.setVisibleTasks({"A", "B", "C"});
    ASSERT_TRUE(m_focus.insertVisibleTasks(1, {"x"}));
    m_focus.setActive("A");
    m_focus.moveBy(1);
    EXPECT_EQ(active(), QString("x"));
    // This whole order drops "B" and "C" as well, so afterwards "A" is refused as a repeat while
    // "B" may be inserted again.
    m_focus.setVisibleTasks({"x", "A", "x"});
    EXPECT_EQ(m_focus.state().visibleTaskIds, QStringList({"x", "A"}));
    EXPECT_FALSE(m_focus.insertVisibleTasks(0, {"A"}));
    EXPECT_TRUE(m_focus.insertVisibleTasks(0, {"B"}));
}

TEST_F(TaskKeyboardFocusTest, OnlyTheActiveRowClearsTheFocus)
{
    m_focus.setActive("B");
    m_focus.clearActive("A"); // a row losing hover after another row took the focus
    EXPECT_EQ(active(), QString("B"));
    m_focus.clearActive("B");
    EXPECT_EQ(active(), std::nullopt);
    EXPECT_EQ(m_focus.state().visibleTaskIds, QStringList({"A", "B", "C"}));
}

} // namespace
