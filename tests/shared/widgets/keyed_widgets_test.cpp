/*
 * Checks that KeyedWidgets matches widgets to entries by key, so that a kept key keeps its very
 * widget through additions, removals and moves. Each call to show() gets the full wanted list,
 * built by entriesOf(), whose counters tell whether widgets were made or updated. The object name
 * of a widget is its key, which lets shownKeys() read the order straight from the layout.
 */
#include "shared/widgets/keyed_widgets.h"

#include "shared/widgets/wrap_layout.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace korvane {
namespace {

struct Row
{
    QString key;
    QString text;
};

// Each entry is a line edit showing its text; `updates` counts in-place updates.
QList<KeyedWidget> entriesOf(const QList<Row>& rows, QWidget* parent, int* makes, int* updates, bool inPlace = true)
{
    QList<KeyedWidget> entries;
    for (const Row& row : rows) {
        // The text serves as the entry's look, which is compared to decide whether a kept widget
        // needs a change. `row` is captured by value because the loop variable is gone by the time
        // the list calls the function.
        KeyedWidget entry{row.key, row.text, [parent, row, makes] {
                              ++*makes;
                              auto* edit = new QLineEdit(row.text, parent);
                              edit->setObjectName(row.key);
                              return edit;
                          }};
        // Without an update function a changed look can be shown only by making a new widget.
        if (inPlace) {
            entry.update = [row, updates](QWidget* widget) {
                ++*updates;
                static_cast<QLineEdit*>(widget)->setText(row.text);
            };
        }
        entries.append(entry);
    }
    return entries;
}

QStringList shownKeys(QLayout* layout)
{
    QStringList keys;
    for (int at = 0; at < layout->count(); ++at) {
        // Items such as the stretch have no widget and are skipped.
        if (QWidget* widget = layout->itemAt(at)->widget())
            keys << widget->objectName();
    }
    return keys;
}

class KeyedWidgetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(300, 300);
        // Put in before the first show(), so the list has to insert its widgets ahead of an item
        // it did not add.
        layout->addStretch(1);
        list.show(entriesOf({{"a", "A"}, {"b", "B"}, {"c", "C"}}, &window, &makes, &updates));
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        focused = static_cast<QLineEdit*>(list.widget("b"));
        focused->setFocus();
        // Differs from the entry's text "B", so a remade or updated widget would give itself away
        // by showing "B" again.
        focused->setText(QStringLiteral("набранное"));
        ASSERT_TRUE(focused->hasFocus());
        // Drops the three widgets made by the first show(), so tests count later ones.
        makes = 0;
    }

    // The order of these members matters: the layout is built on the window and the list on the
    // layout.
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    KeyedWidgets list{layout};
    QPointer<QLineEdit> focused;
    int makes = 0;
    int updates = 0;
};

struct ChangeCase
{
    const char* name;
    QList<Row> next;
    QStringList order;
    int makes;
};

TEST_F(KeyedWidgetsTest, AKeptWidgetSurvivesAnyChangeAroundItWithItsFocusAndText)
{
    // The cases run one after another on the same list, each starting from the order the last one
    // left. Only "n" is a new key, so one widget is made in the first case and none afterwards.
    const QList<ChangeCase> cases{
        {"added before it", {{"n", "N"}, {"a", "A"}, {"b", "B"}, {"c", "C"}}, {"n", "a", "b", "c"}, 1},
        {"neighbour gone", {{"b", "B"}, {"c", "C"}}, {"b", "c"}, 0},
        {"moved to the end", {{"c", "C"}, {"b", "B"}}, {"c", "b"}, 0},
        {"same again", {{"c", "C"}, {"b", "B"}}, {"c", "b"}, 0},
    };
    for (const ChangeCase& change : cases) {
        SCOPED_TRACE(change.name);
        makes = 0;
        list.show(entriesOf(change.next, &window, &makes, &updates));
        ASSERT_FALSE(focused.isNull());
        EXPECT_EQ(list.widget("b"), focused.data());
        EXPECT_TRUE(focused->hasFocus());
        EXPECT_EQ(focused->text(), QStringLiteral("набранное"));
        EXPECT_EQ(shownKeys(layout), change.order);
        EXPECT_EQ(makes, change.makes);
    }
    // Not reset between the cases, so this covers all four of them.
    EXPECT_EQ(updates, 0) << "an unchanged look touches nothing";
    EXPECT_EQ(layout->itemAt(layout->count() - 1)->spacerItem() != nullptr, true) << "the stretch stays last";
}

TEST_F(KeyedWidgetsTest, AChangedLookIsShownInPlaceOrByANewWidget)
{
    list.show(entriesOf({{"a", "A2"}, {"b", "B"}, {"c", "C"}}, &window, &makes, &updates));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(makes, 0);
    EXPECT_EQ(static_cast<QLineEdit*>(list.widget("a"))->text(), QStringLiteral("A2"));

    QPointer<QWidget> old = list.widget("c");
    // These entries have no update function, but "a" and "b" look as before and are kept. Only "c"
    // is replaced, hence one widget made.
    list.show(entriesOf({{"a", "A2"}, {"b", "B"}, {"c", "C2"}}, &window, &makes, &updates, false));
    EXPECT_EQ(makes, 1);
    EXPECT_NE(list.widget("c"), old.data());
    // The replaced widget is hidden at once but still exists when show() returns, so code running
    // in one of its own handlers can finish.
    EXPECT_TRUE(old && old->isHidden());
    EXPECT_EQ(shownKeys(layout), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(focused && focused->hasFocus());
}

TEST(KeyedWidgetsWrapTest, AWrappedListKeepsItsWidgetsInOrder)
{
    QWidget window;
    auto* wrap = new WrapLayout(&window, 4);
    KeyedWidgets list(wrap);
    int makes = 0;
    int updates = 0;
    list.show(entriesOf({{"a", "A"}, {"b", "B"}}, &window, &makes, &updates));
    QPointer<QWidget> b = list.widget("b");
    // Inserts a new key in the middle and moves "a" from first to last in one call, this time in a
    // layout that wraps.
    list.show(entriesOf({{"b", "B"}, {"c", "C"}, {"a", "A"}}, &window, &makes, &updates));
    EXPECT_EQ(list.widget("b"), b.data());
    EXPECT_EQ(shownKeys(wrap), (QStringList{"b", "c", "a"}));
    list.show(entriesOf({{"c", "C"}}, &window, &makes, &updates));
    EXPECT_EQ(shownKeys(wrap), QStringList{"c"});
    EXPECT_TRUE(b && b->isHidden());
}

} // namespace
} // namespace korvane
