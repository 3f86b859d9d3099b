// The rows in memory are found by project without a pass over the account: after
// every kind of write (a task added, moved between projects where it stands or to
// another place, taken out of or into a project, deleted, many at once as a download
// writes them) each project's rows are exactly its rows in the open-task order, and
// the project's live list and its first screenful read from them equal its query.
#include "database/daos/task_row_mirror.h"
#include "project_rows_check.h"
#include "task_dao_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace korvane::test {
namespace {

const QString kGroupedBig = QStringLiteral("p-big");
const QString kGroupedSmall = QStringLiteral("p-small");
const QString kGroupedEmpty = QStringLiteral("p-empty");
// More tasks than the rows placed one by one, so that a write to many of them mends
// the order in one pass.
constexpr int kGroupedBigTasks = 40;

QString groupedBigTask(int i)
{
    return QStringLiteral("big%1").arg(i, 2, 10, QLatin1Char('0'));
}

class ProjectTaskRowsTest : public TaskDaoFixture
{
protected:
    void SetUp() override
    {
        TaskDaoFixture::SetUp();
        for (int i = 0; i < kGroupedBigTasks; ++i) {
            addTask(groupedBigTask(i), [i](TasksCompanion& task) {
                task.projectId = kGroupedBig;
                task.sortOrder = qint64(i);
                task.priority = qint64(1 + i % 4);
                task.isCompleted = i % 5 == 0;
            });
        }
        addTask(QStringLiteral("small-a"), [](TasksCompanion& task) { task.projectId = kGroupedSmall; });
        addTask(QStringLiteral("small-b"), [](TasksCompanion& task) {
            task.projectId = kGroupedSmall;
            task.sortOrder = qint64(3);
        });
        addTask(QStringLiteral("loose"));
    }

    void setProject(const QString& where, const std::optional<QString>& project)
    {
        TasksCompanion change;
        change.projectId = project;
        db().update(db().tasks(), change, where);
    }

    // The rows by project, the live lists and the lists read from memory all agree
    // with the stored rows.
    void expectProjectsAsStored(TaskRowMirror& mirror, const std::vector<LiveTaskList>& lists, const char* step)
    {
        mirror.catchUp();
        drainEvents();
        expectProjectRowsFollowTheOrder(mirror, step);
        const QStringList projects{kGroupedBig, kGroupedSmall, kGroupedEmpty};
        for (qsizetype i = 0; i < projects.size(); ++i) {
            const QString& project = projects[i];
            const QList<TaskEntry> stored = tasks().projectTasks(project, true);
            ASSERT_TRUE(lists[size_t(i)]->value().hasData()) << step;
            EXPECT_EQ(idsOf(lists[size_t(i)]->value().value()), idsOf(stored)) << step << ", " << project.toStdString();
            EXPECT_EQ(lists[size_t(i)]->value().value(), stored) << step << ", " << project.toStdString();
            EXPECT_EQ(tasks().projectTasksFromMirror(project, true), stored) << step << ", " << project.toStdString();
            EXPECT_EQ(tasks().projectTasksFromMirror(project, false), tasks().projectTasks(project, false))
                << step << ", " << project.toStdString();
        }
    }
};

TEST_F(ProjectTaskRowsTest, EachProjectsRowsFollowEveryKindOfWrite)
{
    struct Case
    {
        const char* name;
        std::function<void()> write;
    };
    const std::vector<Case> cases{
        {"a task added to a project", [this] {
             addTask(QStringLiteral("new"), [](TasksCompanion& task) {
                 task.projectId = kGroupedSmall;
                 task.sortOrder = qint64(1);
             });
         }},
        {"moved to another project, its place in the order kept",
         [this] { setProject(QStringLiteral("id = 'big07'"), kGroupedSmall); }},
        {"moved and reordered in one write", [this] {
             TasksCompanion change;
             change.projectId = kGroupedBig;
             change.sortOrder = qint64(-5);
             change.priority = qint64(1);
             db().update(db().tasks(), change, QStringLiteral("id = 'small-b'"));
         }},
        {"taken out of every project", [this] { setProject(QStringLiteral("id = 'big12'"), std::nullopt); }},
        {"a loose task put into an empty project",
         [this] { setProject(QStringLiteral("id = 'loose'"), kGroupedEmpty); }},
        {"reordered within its project", [this] {
             TasksCompanion change;
             change.sortOrder = qint64(100);
             db().update(db().tasks(), change, QStringLiteral("id = 'big03'"));
         }},
        {"deleted", [this] {
             db().deleteWhere(db().tasks(), QStringLiteral("id = ?1"), {QStringLiteral("big20")});
         }},
        {"marked deleted and completed", [this] {
             TasksCompanion change;
             change.deletedAt = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
             db().update(db().tasks(), change, QStringLiteral("id = 'big21'"));
             change = {};
             change.isCompleted = true;
             db().update(db().tasks(), change, QStringLiteral("id = 'big22'"));
         }},
        {"many moved at once, as a download writes them",
         [this] { setProject(QStringLiteral("sort_order >= 10 AND sort_order < 35"), kGroupedSmall); }},
        {"many deleted, then many added", [this] {
             db().deleteWhere(db().tasks(), QStringLiteral("project_id = ?1"), {kGroupedSmall});
             for (int i = 0; i < 20; ++i) {
                 addTask(QStringLiteral("late%1").arg(i), [i](TasksCompanion& task) {
                     task.projectId = i % 2 ? kGroupedBig : kGroupedEmpty;
                     task.sortOrder = qint64(40 - i);
                 });
             }
         }},
        {"every task out of a project", [this] { setProject(QStringLiteral("project_id = 'p-big'"), kGroupedEmpty); }},
    };
    const std::shared_ptr<TaskRowMirror> mirror = tasks().rowMirror();
    const std::vector<LiveTaskList> lists{tasks().watchProject(kGroupedBig, true), tasks().watchProject(kGroupedSmall, true),
                                          tasks().watchProject(kGroupedEmpty, true)};
    expectProjectsAsStored(*mirror, lists, "first read");
    // Each write on top of the ones before, so that the rows moved stay moved.
    for (const Case& write : cases) {
        write.write();
        expectProjectsAsStored(*mirror, lists, write.name);
    }
    // A read of every row gives the same rows by project.
    TaskRowMirror fresh(db());
    fresh.catchUp();
    for (const QString& project : {kGroupedBig, kGroupedSmall, kGroupedEmpty}) {
        QStringList held;
        for (const MirroredTask* row : mirror->projectRows(project))
            held << row->id();
        QStringList read;
        for (const MirroredTask* row : fresh.projectRows(project))
            read << row->id();
        EXPECT_EQ(held, read) << project.toStdString();
    }
}

} // namespace
} // namespace korvane::test
