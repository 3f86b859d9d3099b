/*
 * Puts the database connection into a failing state around a subtask tick and a subtask delete,
 * and checks that a failure message appears while the stored items and the shown row stay as they
 * were. The constructor stores one item of task t and builds the list over it. That single fixture
 * serves six runs, two actions by three SQLite codes, because a refused action must leave nothing
 * for the next run to trip over.
 */
#include "database/daos/check_item_dao.h"
#include "features/tasks/presentation/task_check_list.h"
#include "features/tasks/presentation/task_editor_fixture.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/snack_bar.h"

#include <sqlite3.h>

#include <functional>

namespace korvane::test {

// The file refuses writes (a full disk, a read-only file, a lock held too long): each
// action of the editor says so, the app runs on, and nothing stored changes.
class TaskEditorWriteFailuresTest : public TaskEditorFixture
{
public:
    TaskEditorWriteFailuresTest()
    {
        item = db().checkItemDao().addItem(QStringLiteral("t"), QStringLiteral("Собрать цифры"),
                                           QStringLiteral("p-work"), std::nullopt, 4);
        list = new TaskCheckList(scope(), *db().taskDao().findById(QStringLiteral("t")), &window);
        list->show();
        pump();
    }

    QString snackText()
    {
        const SnackBar* snack = AppSnack::current(&window);
        return snack ? snack->text() : QString();
    }

    QString item;
    TaskCheckList* list = nullptr;
};

TEST_F(TaskEditorWriteFailuresTest, EachActionSaysItFailedAndStoresNothing)
{
    const struct {
        const char* action;
        std::function<void(TaskEditorWriteFailuresTest&)> run;
    } cases[] = {
        {"subtask tick", [](TaskEditorWriteFailuresTest& t) { t.list->toggle(t.item, true); }},
        {"subtask delete", [](TaskEditorWriteFailuresTest& t) { t.list->remove(t.item); }},
    };
    // The item is stored before a fault is ever set, so before holds one item in each run.
    for (const int code : {SQLITE_FULL, SQLITE_READONLY, SQLITE_BUSY}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.action) + " / " + std::to_string(code));
            const QList<TaskCheckItemEntry> before = db().checkItemDao().forTask(QStringLiteral("t"));
            db().connection().setWriteFault(code);
            c.run(*this);
            pump();
            // Cleared after the pump, so work the action queued also meets the fault, and before
            // the checks read the store.
            db().connection().setWriteFault(std::nullopt);
            EXPECT_EQ(snackText(), QStringLiteral("Не удалось сохранить изменения"));
            EXPECT_EQ(db().checkItemDao().forTask(QStringLiteral("t")), before);
            EXPECT_EQ(list->rowCount(), 1);
            AppSnack::show(&window, QString()); // the next case's message stands alone
        }
    }
}

} // namespace korvane::test
