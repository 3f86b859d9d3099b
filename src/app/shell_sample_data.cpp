/*
 * Fills a database with a fixed set of projects, one favourite label and five tasks, going through
 * the DAOs and the settings repository. Projects come first because two of the tasks refer to
 * their ids, which are also returned to the caller. Due dates are counted from the `now` passed
 * in, so the mix of due, overdue and later tasks is the same on whatever day it runs.
 */
#include "app/shell_sample_data.h"

#include "database/daos/label_dao.h"
#include "database/daos/project_dao.h"
#include "database/daos/task_dao.h"
#include "features/settings/application/settings_repository.h"
#include "shared/util/local_date_time.h"

#include <QUuid>

namespace korvane {

namespace {

// The user becomes both owner and assignee. An empty `due` makes an undated task, and an empty
// `projectId` one without a project. Ids are random, so seeding the same database again adds new
// tasks instead of replacing the old ones.
void addTask(KorvaneDatabase& db, const QString& title, const std::optional<QDateTime>& due,
             const std::optional<QString>& projectId, const QString& userId)
{
    TasksCompanion task = TasksCompanion::insert(QUuid::createUuid().toString(QUuid::WithoutBraces), title);
    task.dueDate = Value<QDateTime>(due);
    task.projectId = Value<QString>(projectId);
    task.userId = Value<QString>(userId);
    task.assigneeUserId = Value<QString>(userId);
    db.taskDao().createTask(task, {});
}

} // namespace

ShellSampleData insertShellSampleData(KorvaneDatabase& db, const QString& userId, const QDateTime& now)
{
    ShellSampleData data;
    ProjectDao& projects = db.projectDao();
    data.workProjectId = projects.createProjectWithOptions(QStringLiteral("Работа"), QStringLiteral("#4D8DFF"), true,
                                                           false, userId);
    data.homeProjectId = projects.createProjectWithOptions(QStringLiteral("Дом"), QStringLiteral("#F0635E"), true,
                                                           false, userId);
    projects.createProjectWithOptions(QStringLiteral("Ремонт кухни"), QStringLiteral("#FFB84D"), false, false, userId);
    projects.createProjectWithOptions(QStringLiteral("Отпуск в Карелии"), QStringLiteral("#2BB673"), false, false,
                                      userId);
    // The label has to exist first: the setting stores the text that the upsert returns.
    const QString label = db.labelDao().upsertByName(QStringLiteral("звонки"));
    SettingsRepository(db).writeValue(QStringLiteral("favorite_labels"), label);

    const QDate today = now.date();
    // Due dates are set to local midnight, dropping the time of `now`. With `now` on the 10th at
    // 15:30, today's tasks are due on the 10th at 00:00, the overdue one on the 9th and the later
    // one on the 13th.
    const QDateTime midnight = localDateTime(today, QTime(0, 0));
    addTask(db, QStringLiteral("Подготовить отчёт"), midnight, data.workProjectId, userId);
    addTask(db, QStringLiteral("Позвонить маме"), midnight, data.homeProjectId, userId);
    addTask(db, QStringLiteral("Оплатить интернет"), localDateTime(today.addDays(-1), QTime(0, 0)), std::nullopt,
            userId);
    addTask(db, QStringLiteral("Купить плитку"), localDateTime(today.addDays(3), QTime(0, 0)), std::nullopt, userId);
    addTask(db, QStringLiteral("Прочитать книгу"), std::nullopt, std::nullopt, userId);
    return data;
}

} // namespace korvane
