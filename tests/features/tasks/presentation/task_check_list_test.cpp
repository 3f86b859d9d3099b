/*
 * Checks that a subtask list already on screen follows writes made to the database, and that the
 * rows which stay keep their widgets. Each test starts from two stored subtasks and a shown list,
 * writes through the check item DAO, then runs the event loop until the widgets catch up. Rows are
 * looked up by object name, so a lookup gives the widget now standing for an id, and pointers
 * taken before the write tell whether it is still the same one.
 */
#include "database/daos/check_item_changes.h"
#include "database/daos/check_item_dao.h"
#include "features/tasks/presentation/editor_look.h"
#include "features/tasks/presentation/round_check_box.h"
#include "features/tasks/presentation/task_check_item_row.h"
#include "features/tasks/presentation/task_check_list.h"
#include "features/tasks/presentation/task_editor_fixture.h"
#include "features/tasks/presentation/wrapped_text.h"

#include <QLabel>
#include <QPointer>

namespace korvane::test {

class TaskCheckListTest : public TaskEditorFixture
{
public:
    TaskCheckListTest()
    {
        first = addItem(QStringLiteral("Собрать цифры"));
        second = addItem(QStringLiteral("Написать выводы"));
        // Made after both subtasks are stored, so they are there when the list is built. The task
        // lookup is dereferenced unchecked: the fixture must have stored task "t" by now.
        list = new TaskCheckList(scope(), *db().taskDao().findById(QStringLiteral("t")), &window);
        list->show();
        pump();
    }

    QString addItem(const QString& title)
    {
        return db().checkItemDao().addItem(QStringLiteral("t"), title, QStringLiteral("p-work"), std::nullopt, 4);
    }

    // Null when no row carries the id, which the deletion test uses as its proof that the row is
    // gone.
    TaskCheckItemRow* row(const QString& id) const
    {
        return list->findChild<TaskCheckItemRow*>(QStringLiteral("checkItem:") + id);
    }

    QString first;
    QString second;
    TaskCheckList* list = nullptr;
};

// Another device renames one subtask, ticks the other and adds a third while the
// person's focus is on a tick: the rows that stay are the same widgets, show the
// stored state, and the focus stays where it was.
TEST_F(TaskCheckListTest, ALiveChangeUpdatesTheRowsInPlace)
{
    // A QPointer turns null when its widget is deleted, so a row that was replaced fails the later
    // assertion instead of being read after its end.
    QPointer<TaskCheckItemRow> firstRow = row(first);
    QPointer<TaskCheckItemRow> secondRow = row(second);
    ASSERT_TRUE(firstRow && secondRow);
    // A plain pointer, good only as long as its row lives; the second assertion on secondRow comes
    // before its next use.
    auto* focusedTick = secondRow->findChild<RoundCheckBox*>();
    focusedTick->setFocus();

    db().checkItemDao().updateItem(first, {.title = QStringLiteral("Собрать все цифры")});
    db().checkItemDao().toggleItem(second, true);
    const QString third = addItem(QStringLiteral("Отправить"));
    // Retries while events run, as the rows may arrive some turns after the write. The pump after
    // it lets the layout settle before positions are compared.
    QTRY_COMPARE(list->rowCount(), 3);
    pump();

    ASSERT_TRUE(firstRow && secondRow);
    EXPECT_EQ(row(first), firstRow.data());
    EXPECT_EQ(row(second), secondRow.data());
    EXPECT_EQ(static_cast<WrappedText*>(firstRow->findChild<QWidget*>(QStringLiteral("checkItemTitle")))->text(), QStringLiteral("Собрать все цифры"));
    EXPECT_TRUE(focusedTick->isChecked());
    EXPECT_TRUE(focusedTick->hasFocus());
    EXPECT_EQ(list->countText(), QStringLiteral("1 из 3"));
    ASSERT_NE(row(third), nullptr);
    EXPECT_LT(firstRow->y(), secondRow->y());
    EXPECT_LT(secondRow->y(), row(third)->y());
}

TEST_F(TaskCheckListTest, ADeletedSubtaskLeavesAndTheTickStoresTheOther)
{
    QPointer<TaskCheckItemRow> firstRow = row(first);
    db().checkItemDao().deleteItem(first);
    QTRY_COMPARE(list->rowCount(), 1);
    pump();
    // The row may be deleted or merely hidden at this point, but it must no longer be found under
    // its id.
    EXPECT_TRUE(!firstRow || !firstRow->isVisible());
    EXPECT_EQ(row(first), nullptr);

    row(second)->findChild<RoundCheckBox*>()->click();
    pump();
    const QList<TaskCheckItemEntry> stored = db().checkItemDao().forTask(QStringLiteral("t"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored.first().isCompleted);
}

// The date line under a title stands only while the subtask has a date, and shows
// the date it has now.
TEST_F(TaskCheckListTest, TheDateLineFollowsTheSubtasksDate)
{
    // Looked up again on each call, so a line made or replaced later is seen. dueText dereferences
    // the result and may be called only once the line exists.
    const auto dueLine = [this] { return row(first)->findChild<QWidget*>(QStringLiteral("checkItemDue")); };
    const auto dueText = [&] { return dueLine()->findChild<QLabel*>()->text(); };
    EXPECT_TRUE(!dueLine() || dueLine()->isHidden());
    const int undatedHeight = list->sizeHint().height();

    // Midnight stands for a date without a time: the label is the day alone, while 14:30 below
    // adds " · 14:30" to it.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    db().checkItemDao().updateItem(first, {.dueDate = QDateTime(tomorrow, QTime(0, 0))});
    QTRY_VERIFY(dueLine() && dueLine()->isVisible());
    EXPECT_EQ(dueText(), relativeDayLabel(tomorrow, QDate::currentDate(), true));
    EXPECT_GT(list->sizeHint().height(), undatedHeight);
    QPointer<QWidget> line = dueLine();

    const QDate later = QDate::currentDate().addDays(9);
    db().checkItemDao().updateItem(first, {.dueDate = QDateTime(later, QTime(14, 30))});
    QTRY_COMPARE(dueText(), relativeDayLabel(later, QDate::currentDate(), true) + QStringLiteral(" · 14:30"));
    EXPECT_EQ(dueLine(), line.data());

    db().checkItemDao().updateItem(first, {.dueDate = std::nullopt});
    // The line is hidden, not deleted: dueLine() is dereferenced here and has to find it still.
    QTRY_VERIFY(dueLine()->isHidden());
    // The hidden line takes no room once the layout has caught up.
    QTRY_COMPARE(list->sizeHint().height(), undatedHeight);
}

} // namespace korvane::test
