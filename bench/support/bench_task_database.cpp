/*
 * Fills a new database file with a repeatable mix of labels and tasks, or takes a copy of a
 * prepared account with its known ids. The fill runs in one transaction and writes the labels
 * first, because the tasks link to them by id.
 */
#include "support/bench_task_database.h"

#include "support/bench_account.h"

#include "database/daos/task_dao.h"
#include "database/uuid.h"

#include <QRandomGenerator>

namespace korvane::bench {

QString labelName(int i)
{
    return QStringLiteral("Метка %1").arg(i);
}

BenchTaskDatabase::BenchTaskDatabase()
{
    fill();
}

// No fill() here: the copied account brings its own tasks and labels.
BenchTaskDatabase::BenchTaskDatabase(int accountTasks)
    : m_file(accountTasks)
    , m_todayTaskId(BenchAccount::todayTaskId())
    , m_inboxTaskId(BenchAccount::inboxTaskId())
    , m_firstLabelId(BenchAccount::labelId(0))
{
}

TaskDao& BenchTaskDatabase::dao()
{
    return m_db.taskDao();
}

void BenchTaskDatabase::fill()
{
    // The fixed seed repeats the same draws in each run, so figures from different runs compare.
    QRandomGenerator random(42);
    QStringList labelIds;
    m_db.transaction([&] {
        for (int i = 0; i < kLabels; ++i) {
            labelIds << newUuid();
            m_db.insert(m_db.labels(), LabelsCompanion::insert(labelIds.last(), labelName(i)));
        }
        for (int i = 0; i < kTasks; ++i) {
            const QString id = newUuid();
            TasksCompanion task = TasksCompanion::insert(id, QStringLiteral("Задача номер %1").arg(i));
            task.priority = qint64(1 + random.bounded(4));
            task.sortOrder = qint64(i);
            // Task 10 gets no project and so lands in the inbox; task 27 goes to project-7.
            if (i % 10 != 0)
                task.projectId = QStringLiteral("project-%1").arg(i % kProjects);
            // From 60 days back to 59 ahead, on the hour from 9:00 to 18:00.
            if (random.bounded(3) != 0)
                task.dueDate = QDateTime(m_now.date().addDays(random.bounded(-60, 60)), QTime(9 + random.bounded(10), 0));
            if (random.bounded(3) == 0) {
                task.isCompleted = true;
                task.completedAt = m_now.addDays(-random.bounded(30));
            }
            task.isArchived = random.bounded(20) == 0;
            m_db.insert(m_db.tasks(), task);
            for (int n = random.bounded(4); n > 0; --n) {
                const QString labelId = labelIds.at(random.bounded(kLabels));
                // One task can draw the same label twice; a conflict from the repeat is ignored
                // instead of ending the fill.
                m_db.insert(m_db.taskLabels(), TaskLabelsCompanion::insert(newUuid(), id, labelId), InsertMode::InsertOrIgnore);
            }
        }
        // Two open tasks the list benchmarks edit.
        m_todayTaskId = newUuid();
        TasksCompanion today = TasksCompanion::insert(m_todayTaskId, QStringLiteral("Сегодняшняя"));
        today.dueDate = m_now;
        today.projectId = QStringLiteral("project-1");
        m_db.insert(m_db.tasks(), today);
        m_inboxTaskId = newUuid();
        m_db.insert(m_db.tasks(), TasksCompanion::insert(m_inboxTaskId, QStringLiteral("Входящая")));
        m_firstLabelId = labelIds.first();
        m_db.insert(m_db.taskLabels(), TaskLabelsCompanion::insert(newUuid(), m_inboxTaskId, m_firstLabelId));
    });
    // Takes the fill's queued changes as one batch and completes it, so no benchmark starts with
    // them waiting for upload. The fill writes at most 40,053 rows, well below the limit.
    sync().complete(*sync().nextCrudBatch(1'000'000));
}

} // namespace korvane::bench
