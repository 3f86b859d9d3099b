/*
 * Tests the page of one label against a live database: a write goes in through the database or
 * TaskController, settle() lets it reach the open page, and the test reads the list model, the
 * widgets or the stored task. The fixture seeds label l on tasks a and b before it builds the
 * screen. Besides the content, the tests check how the page updates, by the identity of its
 * widgets and by the signals its model sends.
 */
#include "features/labels/presentation/label_detail_screen.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/application/task_keyboard_focus.h"
#include "features/tasks/presentation/task_card_painter.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/snack_bar.h"
#include "support/model_signal_log.h"
#include "support/provider_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>

#include <functional>

namespace korvane {
namespace {

// The label page lists the label's tasks as the rows of every list: with their
// labels, handed to the keyboard, completed with an undo.
class LabelDetailScreenTest : public test::ProviderFixture
{
protected:
    LabelDetailScreenTest()
    {
        db().insert(db().labels(), LabelsCompanion::insert(QStringLiteral("l"), QStringLiteral("звонки")));
        for (const char* id : {"a", "b"}) {
            const QString taskId = QString::fromLatin1(id);
            addTask(taskId);
            db().insert(db().taskLabels(), TaskLabelsCompanion::insert(taskId + QStringLiteral("/l"), taskId, QStringLiteral("l")));
        }
        screen = std::make_unique<LabelDetailScreen>(scope(), QStringLiteral("l"));
        screen->resize(1000, 700);
        screen->show();
        settle();
        QApplication::processEvents();
    }

    std::unique_ptr<LabelDetailScreen> screen;
};

TEST_F(LabelDetailScreenTest, RowsShowTheirLabelsReachTheKeyboardAndCompleteWithUndo)
{
    TaskListView* list = screen->taskList();
    ASSERT_NE(list, nullptr);
    // Rows and their label names may arrive at different times, so wait for both before reading
    // row 0.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return list->listModel().rowCount() == 2 && !list->listModel().rowAt(0).labelNames.isEmpty();
    }, 20000));
    EXPECT_EQ(list->listModel().rowAt(0).labelNames, QStringList{QStringLiteral("звонки")});
    const TaskKeyboardFocus& focus = *scope().read(taskKeyboardFocusProvider);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focus.state().visibleTaskIds.size() == 2; }, 20000));
    EXPECT_EQ(focus.state().visibleTaskIds, list->listModel().taskIds());

    // A copy, since its id is needed after the click, when the list may no longer hold the row.
    const TaskListRow row = list->listModel().rowAt(0);
    // The checkbox is painted rather than a widget, so the painter gives its place and the click
    // goes to the viewport.
    const QRect box = TaskCardPainter::checkboxRect(list->rowRect(list->listModel().index(0)), row, list->isCompact());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    settle();
    EXPECT_TRUE(storedTask(row.task.id).isCompleted);
    const SnackBar* snack = AppSnack::current(screen.get());
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->text(), QStringLiteral("Задача выполнена"));
    snack->actionButton()->click();
    settle();
    EXPECT_FALSE(storedTask(row.task.id).isCompleted);
}

// The label losing its last task and getting one back switches between kept blocks:
// the empty state shown the second time is the one shown the first time.
TEST_F(LabelDetailScreenTest, EmptyAndListedAreShownInTurnNotMadeAnew)
{
    TaskListView* list = screen->taskList();
    ASSERT_NE(list, nullptr);
    // Takes the label off its tasks by deleting the links; the tasks themselves stay, so a can be
    // labelled again.
    const auto unlabel = [&] {
        db().deleteWhere(db().taskLabels(), QStringLiteral("label_id = ?"), {QStringLiteral("l")});
        settle();
    };
    unlabel();
    // A QPointer turns null when its widget is destroyed, which the check after the second
    // unlabel() relies on.
    QPointer<EmptyState> empty = screen->findChild<EmptyState*>();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_FALSE(list->isVisible());

    db().insert(db().taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("a/l2"), QStringLiteral("a"), QStringLiteral("l")));
    settle();
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(empty->isVisible());
    EXPECT_EQ(screen->taskList(), list);

    unlabel();
    // Carries out pending deleteLater() calls, which processing events may leave undone; without
    // it a discarded empty state could still look alive here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(empty) << "the empty state is shown again, not made anew";
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(screen->findChildren<EmptyState*>().size(), 1);
}

// Each write reaches the open page as what a page opened afresh shows, and a write of
// one task as that one row: changed, moved, put in or taken out, never the whole list.
TEST_F(LabelDetailScreenTest, EachWriteShowsWhatAFreshPageShowsAndOneTaskIsOneRow)
{
    // Priorities run from 1 to 4 in turn, and the sort order departs from the id order: m01 gets
    // 11, m02 gets 22 and m03 gets 3.
    for (int i = 0; i < 12; ++i) {
        const QString id = QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0'));
        addTask(id, [i](TasksCompanion& task) {
            task.priority = 1 + i % 4;
            task.sortOrder = 10 * (i % 3) + i;
        });
        db().insert(db().taskLabels(), TaskLabelsCompanion::insert(id + QStringLiteral("/l"), id, QStringLiteral("l")));
    }
    // Has no label yet, so that a later write can put it on the page.
    addTask(QStringLiteral("other"));
    settle();
    TaskController& tasks = *scope().read(taskControllerProvider);
    const auto label = [this](const QString& id) {
        db().insert(db().taskLabels(), TaskLabelsCompanion::insert(id + QStringLiteral("/l"), id, QStringLiteral("l")));
    };
    // The writes run in this order on the same data, so each starts from what the last one left:
    // m07 is completed and then reopened, and m04 is renamed before its priority changes. The
    // rename passes priority 1, which m04 already has (1 + 4 % 4), so the title alone changes.
    const struct {
        const char* name;
        std::function<void()> write;
        bool oneRow;
    } writes[] = {
        {"rename", [&] { tasks.updateTask(QStringLiteral("m04"), QStringLiteral("Позвонить маме"), taskPriorityFromValue(1)); }, true},
        {"reprioritise", [&] { tasks.setPriority(QStringLiteral("m04"), taskPriorityFromValue(4)); }, true},
        {"complete", [&] { tasks.setCompleted(QStringLiteral("m07"), true); }, true},
        {"uncomplete", [&] { tasks.setCompleted(QStringLiteral("m07"), false); }, true},
        {"label taken off", [&] { db().deleteWhere(db().taskLabels(), QStringLiteral("task_id = ?"), {QStringLiteral("m02")}); }, true},
        {"label put on", [&] { label(QStringLiteral("other")); }, true},
        {"insert",
         [&] {
             TaskDraft draft;
             draft.title = QStringLiteral("Новая задача");
             // A draft gives its labels by name, not by id.
             draft.labels = {QStringLiteral("звонки")};
             tasks.addTask(draft);
         },
         true},
        {"delete", [&] { tasks.deleteTask(QStringLiteral("m09")); }, true},
        {"reorder by drag",
         [&] {
             TasksCompanion edit;
             // Takes m11 from 31 to below the smallest sort order seeded above, the 0 of m00.
             edit.sortOrder = -1;
             db().update(db().tasks(), edit, QStringLiteral("id = ?1"), {QStringLiteral("m11")});
         },
         true},
        {"a sync download of many rows",
         [&] {
             // One transaction groups the twelve updates. Priorities change along with titles, for
             // example from 1 to 3 for m00, so this write is exempt from the one-row check.
             db().transaction([&] {
                 for (int i = 0; i < 12; ++i) {
                     TasksCompanion edit;
                     edit.title = QStringLiteral("С сервера %1").arg(i);
                     edit.priority = 1 + (i + 2) % 4;
                     db().update(db().tasks(), edit, QStringLiteral("id = ?1"), {QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0'))});
                 }
             });
         },
         false},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.name);
        // Attached before the write and made anew for each one, so it holds the signals of this
        // write alone.
        test::ModelSignalLog log(screen->taskList()->listModel());
        write.write();
        settle();
        // Built after the write, so it loads the data from scratch and serves as the expected
        // result for the open page.
        LabelDetailScreen fresh(scope(), QStringLiteral("l"));
        fresh.resize(1000, 700);
        fresh.show();
        settle();
        ASSERT_NE(fresh.taskList(), nullptr);
        EXPECT_EQ(screen->taskList()->listModel().taskIds(), fresh.taskList()->listModel().taskIds());
        EXPECT_TRUE(screen->taskList()->listModel().rows() == fresh.taskList()->listModel().rows());
        if (write.oneRow)
            EXPECT_TRUE(log.isOneRowsChange()) << log.entries.join(QStringLiteral(", ")).toStdString();
    }
}

} // namespace
} // namespace korvane
