/*
 * Checks the rows TaskListModel ends with and the signals it emits on the way there, both for
 * whole lists given to setRows and for single changes given to applyTaskChange. ModelMirror
 * rebuilds the list from signals alone, so comparing it with the model exposes a change made
 * silently or announced with wrong rows. Random lists are compared with a model filled once from
 * empty, and fixed cases pin the number and position of signals.
 */
#include "features/tasks/presentation/task_list_model.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>

namespace korvane {
namespace {

// Fills in the id and title and leaves the other fields at their defaults, so two rows for one id
// differ by title alone.
TaskListRow listRow(const QString& id, const QString& title)
{
    TaskEntry entry;
    entry.id = id;
    entry.title = title;
    return TaskListRow::forTask(entry);
}

// What a view knows of the model: it copies a row only when a signal says so, so a
// change the model does not announce leaves a stale copy here.
class ModelMirror
{
public:
    // Connects to the five signals first and then copies the rows already there, so a mirror may
    // be attached to a filled model. The lambdas hang on m_context, which ends the connections
    // when the mirror is destroyed.
    explicit ModelMirror(TaskListModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context, [this, &model] { rows = model.rows(); });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context, [this, &model](const QModelIndex&, int first, int last) {
            // Goes upwards so that each row lands at its final index: for first 2 and last 3 it
            // inserts at 2, then at 3.
            for (int row = first; row <= last; ++row)
                rows.insert(row, model.rowAt(row));
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_context, [this](const QModelIndex&, int first, int last) {
            // Both ends are inclusive, so first 4 and last 6 remove three rows.
            rows.remove(first, last - first + 1);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &m_context,
                         [this](const QModelIndex&, int start, int, const QModelIndex&, int to) {
                             // Qt gives the destination as the row to insert before, counted
                             // before the move, while QList::move takes the final index. Row 1
                             // moved in front of row 4 arrives as to = 4 and becomes move(1, 3); a
                             // move up needs no correction. The end row is ignored, so the mirror
                             // follows moves of one row at a time.
                             rows.move(start, to > start ? to - 1 : to);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_context,
                         [this, &model](const QModelIndex& from, const QModelIndex& to) {
                             for (int row = from.row(); row <= to.row(); ++row)
                                 rows[row] = model.rowAt(row);
                         });
        rows = model.rows();
    }

    QList<TaskListRow> rows;

private:
    QObject m_context;
};

// A list as screens make them: a header, tasks (some listed twice, as when a task is
// in two source lists), day blocks with their add rows, a spacer.
QList<TaskListRow> randomRows(QRandomGenerator& random, int round)
{
    QList<TaskListRow> rows;
    rows << TaskListRow::header(QStringLiteral("Просрочено"), std::nullopt, QStringLiteral("overdue"));
    // The upper bound is exclusive: 0 to 39 tasks share 30 ids, so 35 tasks repeat an id at least
    // five times, and 0 leaves just the header and the spacer.
    const int tasks = random.bounded(0, 40);
    for (int i = 0; i < tasks; ++i) {
        const int id = random.bounded(0, 30);
        // Titles change now and then, as a write to one task does.
        const int version = random.bounded(0, 8) == 0 ? round : 0;
        // One id can appear twice in a list with different titles, in round 12 for example as 7.0
        // and 7.12, so which of the two the model keeps matters.
        rows << listRow(QStringLiteral("t%1").arg(id), QStringLiteral("Задача %1.%2").arg(id).arg(version));
        if (random.bounded(0, 6) == 0) {
            const QDate day = QDate(2026, 3, 1).addDays(random.bounded(0, 5));
            rows << TaskListRow::dayHeader(day) << TaskListRow::addTask(day, QStringLiteral("day"));
        }
    }
    rows << TaskListRow::spacer(24, QStringLiteral("end"));
    return rows;
}

// A small change to the previous list: one title, one row in or out, one moved.
QList<TaskListRow> nudged(QList<TaskListRow> rows, QRandomGenerator& random, int round)
{
    // Needs a list that is not empty. randomRows gives at least two rows and at most two nudges
    // follow before the next random list, so even after one removal a row is left to pick.
    const int at = random.bounded(0, int(rows.size()));
    switch (random.bounded(0, 4)) {
    case 0:
        // On a header, spacer or add row this case changes nothing, which also feeds setRows a
        // list equal to the last one.
        if (rows[at].kind == TaskListRow::Kind::Task)
            rows[at].task.title += QStringLiteral("!");
        break;
    case 1:
        // The round number makes the id new, so this is a real insertion and not a second listing
        // of a known task.
        rows.insert(at, listRow(QStringLiteral("n%1").arg(round), QStringLiteral("Новая")));
        break;
    case 2:
        rows.remove(at);
        break;
    default:
        rows.move(at, random.bounded(0, int(rows.size())));
        break;
    }
    return rows;
}

TEST(TaskListModelTest, AppliedChangesEndWhereAFreshModelStarts)
{
    TaskListModel model;
    // Checks the model's own consistency at each signal and aborts the run at the first violation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ModelMirror mirror(model);
    // The fixed seed repeats the same 400 lists on each run, so a failing round can be reproduced
    // from its traced number.
    QRandomGenerator random(2026);
    QList<TaskListRow> previous;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        // Rounds 0, 3, 6 and so on replace the whole list, and the two rounds after each change
        // the previous one slightly, so both large and small differences are covered.
        const QList<TaskListRow> next = round % 3 == 0 || previous.isEmpty() ? randomRows(random, round)
                                                                             : nudged(previous, random, round);
        model.setRows(next);
        previous = next;

        TaskListModel fresh;
        fresh.setRows(next);
        // Compared with a fresh model and not with next, because next may list a task twice while
        // the model shows it once.
        ASSERT_EQ(model.rows(), fresh.rows());
        ASSERT_EQ(mirror.rows, model.rows());
        ASSERT_EQ(model.taskIds(), fresh.taskIds());
        for (const QString& id : fresh.taskIds())
            ASSERT_EQ(model.indexOfTask(id), fresh.indexOfTask(id));
        ASSERT_EQ(model.indexOfTask(QStringLiteral("absent")), -1);
    }
}

TEST(TaskListModelTest, AWriteToOneOfManyRowsAnnouncesThatRowOnly)
{
    QList<TaskListRow> rows;
    for (int i = 0; i < 2000; ++i)
        rows << listRow(QStringLiteral("t%1").arg(i), QStringLiteral("Задача %1").arg(i));
    TaskListModel model;
    model.setRows(rows);
    // The spies start after the first fill, so its signals are not counted.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    rows[1500].task.title = QStringLiteral("Переименована");
    model.setRows(rows);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1500);
    EXPECT_EQ(changed.first().at(1).toModelIndex().row(), 1500);

    rows.insert(700, listRow(QStringLiteral("new"), QStringLiteral("Новая")));
    rows[10].task.title = QStringLiteral("Тоже изменена");
    model.setRows(rows);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted.first().at(1).toInt(), 700);
    // The spy is not cleared, so 2 is the earlier change plus the one for row 10. The rows pushed
    // down by the insertion at 700 are not announced as changed, although t1500 now stands at
    // 1501.
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(model.indexOfTask(QStringLiteral("t1500")), 1501);
    EXPECT_EQ(resets.size(), 0);
}

// A live list's row change is made as that one row's signal, below the rows of other
// kinds at the top, and leaves the rows a fresh build would give; a change that does
// not fit the rows shown is refused untouched.
TEST(TaskListModelTest, ALiveListsRowChangeIsThatRowsSignalAlone)
{
    const auto entry = [](const QString& id, const QString& title) {
        TaskEntry task;
        task.id = id;
        task.title = title;
        return task;
    };
    const auto rowFor = [](const TaskEntry& task) { return TaskListRow::forTask(task); };
    QList<TaskEntry> start;
    for (int i = 0; i < 500; ++i)
        start << entry(QStringLiteral("t%1").arg(i), QStringLiteral("Задача %1").arg(i));
    struct Case
    {
        const char* name;
        TaskListRowChange change;
        const char* signal;
        int row;
    };
    // The change counts places among the tasks, while row counts model rows, one more because of
    // the header: task 250 is row 251. For a move, row is where the task started, and the change's
    // second place is where it ends, so t10 goes from row 11 to row 401. Inserting at 500, the
    // number of tasks, puts the new one last, just above the add row.
    const std::vector<Case> cases{
        {"changed", {QStringLiteral("t250"), 250, 250, entry(QStringLiteral("t250"), QStringLiteral("Переименована"))}, "changed", 251},
        {"moved down", {QStringLiteral("t10"), 10, 400, entry(QStringLiteral("t10"), QStringLiteral("Задача 10"))}, "moved", 11},
        {"moved up and changed", {QStringLiteral("t400"), 400, 3, entry(QStringLiteral("t400"), QStringLiteral("Срочно"))}, "moved", 401},
        {"removed", {QStringLiteral("t499"), 499, std::nullopt, std::nullopt}, "removed", 500},
        {"inserted", {QStringLiteral("new"), std::nullopt, 0, entry(QStringLiteral("new"), QStringLiteral("Новая"))}, "inserted", 1},
        {"inserted last", {QStringLiteral("new"), std::nullopt, 500, entry(QStringLiteral("new"), QStringLiteral("Новая"))}, "inserted", 501},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto rowsOf = [&](const QList<TaskEntry>& tasks) {
            QList<TaskListRow> rows{TaskListRow::header(QStringLiteral("Сегодня"))};
            for (const TaskEntry& task : tasks)
                rows << rowFor(task);
            rows << TaskListRow::addTask();
            return rows;
        };
        TaskListModel model;
        model.setRows(rowsOf(start));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        ModelMirror mirror(model);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);

        // The key index is built before the change, and must stay in step with it.
        ASSERT_EQ(model.indexOfHeader(QStringLiteral("Сегодня")), 0);
        // The 1 is the model row of the first task, below the header.
        ASSERT_TRUE(model.applyTaskChange({false, {test.change}}, 1, rowFor));

        QList<TaskEntry> expected = start;
        // The same change is made to a plain list of tasks, which then gives the rows to expect.
        applyRowChange(expected, test.change);
        EXPECT_EQ(model.rows(), rowsOf(expected));
        // Looks up every task, since one insertion or removal shifts the index of all those below
        // it.
        for (int row = 1; row <= int(expected.size()); ++row)
            ASSERT_EQ(model.indexOfTask(model.rowAt(row).task.id), row);
        EXPECT_EQ(model.indexOfTask(test.change.taskId), test.change.to ? int(*test.change.to) + 1 : -1);
        EXPECT_EQ(mirror.rows, model.rows()) << "every change was announced";
        EXPECT_EQ(resets.size(), 0);
        const std::map<std::string, int> signals{{"changed", int(changed.size())}, {"inserted", int(inserted.size())},
                                                 {"removed", int(removed.size())}, {"moved", int(moved.size())}};
        for (const auto& [name, count] : signals) {
            // A move of a changed row is its move and its change.
            const bool expectedHere = name == test.signal || (name == "changed" && std::string(test.name) == "moved up and changed");
            EXPECT_EQ(count, expectedHere ? 1 : 0) << name;
        }
        if (std::string(test.signal) == "changed")
            EXPECT_EQ(changed.first().at(0).toModelIndex().row(), test.row);
        if (std::string(test.signal) == "inserted")
            EXPECT_EQ(inserted.first().at(1).toInt(), test.row);
        if (std::string(test.signal) == "removed")
            EXPECT_EQ(removed.first().at(1).toInt(), test.row);
        // Argument 1 of rowsMoved is the row the move starts from, not its destination.
        if (std::string(test.signal) == "moved")
            EXPECT_EQ(moved.first().at(1).toInt(), test.row);
        EXPECT_EQ(model.indexOfTask(test.change.taskId), test.change.to ? 1 + int(*test.change.to) : -1);
    }

    TaskListModel model;
    QList<TaskListRow> rows;
    for (const TaskEntry& task : start)
        rows << rowFor(task);
    model.setRows(rows);
    // These rows have no header, so places and model rows agree. Place 8 holds t8 and not t7; 500
    // would still append, 501 is beyond that. In the last case removing t1 brings t3 up to row 2,
    // so the second step no longer matches its place 3, and the first step must not remain applied
    // either.
    const std::vector<std::pair<const char*, TaskListChange>> refused{
        {"the whole list", TaskListChange::whole()},
        {"another task at that place", {false, {{QStringLiteral("t7"), 8, std::nullopt, std::nullopt}}}},
        {"past the end", {false, {{QStringLiteral("new"), std::nullopt, 501, entry(QStringLiteral("new"), QString())}}}},
        {"a later step off its row", {false, {{QStringLiteral("t1"), 1, std::nullopt, std::nullopt},
                                              {QStringLiteral("t3"), 3, std::nullopt, std::nullopt}}}},
    };
    for (const auto& [name, change] : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(model.applyTaskChange(change, 0, rowFor));
        EXPECT_EQ(model.rows(), rows) << "nothing changed";
    }
}

TEST(TaskListModelTest, ATaskListedTwiceKeepsItsFirstPlace)
{
    TaskListModel model;
    struct Case
    {
        const char* name;
        QList<TaskListRow> before;
        QList<TaskListRow> after;
        QStringList shown;
    };
    const TaskListRow a = listRow(QStringLiteral("a"), QStringLiteral("А"));
    const TaskListRow b = listRow(QStringLiteral("b"), QStringLiteral("Б"));
    const TaskListRow c = listRow(QStringLiteral("c"), QStringLiteral("В"));
    // The first mention decides the place: in c, a, b, c the leading c counts even though c was
    // shown last before. Each case sets its own starting rows, so the shared model carries nothing
    // over.
    const std::vector<Case> cases{
        {"on first showing", {}, {a, b, a, c}, {"a", "b", "c"}},
        {"again after a kept top row", {a, b, c}, {a, b, a, c}, {"a", "b", "c"}},
        {"before its old place near the bottom", {a, b, c}, {c, a, b, c}, {"c", "a", "b"}},
        {"twice among new rows", {a}, {a, b, c, b}, {"a", "b", "c"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        model.setRows(test.before);
        model.setRows(test.after);
        EXPECT_EQ(model.taskIds(), test.shown);
    }
}

} // namespace
} // namespace korvane
