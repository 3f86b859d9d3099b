/*
 * Generates a repeatable task account of a chosen size and hands out copies of it as SQLite files.
 * One transaction writes projects, sections and labels first, then the numbered tasks that refer
 * to them by computed ids, then two tasks with fixed ids, after which the upload queue is drained.
 * The file for each size is made on first request, remembered for the rest of the process and
 * copied for each caller, so that a benchmark can change its copy and leave the source as it was.
 */
#include "support/bench_account.h"

#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "database/uuid.h"
#include "features/sync/domain/power_sync_schema.h"
#include "shared/util/local_date_time.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <map>
#include <stdexcept>

namespace korvane::bench {

namespace {

const char* const kVerbs[] = {"Позвонить", "Купить",   "Написать", "Отправить", "Проверить", "Подготовить",
                              "Обсудить",  "Оплатить", "Забрать",  "Записаться", "Обновить", "Прочитать"};
const char* const kObjects[] = {"маме", "отчёт за квартал", "молоко и хлеб", "договор с подрядчиком", "презентацию",
                                "счёт за интернет", "посылку", "к врачу", "билеты", "план на неделю"};

// A title as people write them, with the task's number so that a search narrows as
// its digits are typed.
QString titleOf(QRandomGenerator& random, int i)
{
    // The two words give 120 pairs, so in a large account titles differ mainly by the number.
    return QStringLiteral("%1 %2 номер %3")
        .arg(QString::fromUtf8(kVerbs[random.bounded(int(std::size(kVerbs)))]),
             QString::fromUtf8(kObjects[random.bounded(int(std::size(kObjects)))]))
        .arg(i);
}

QString sectionId(int project, int section)
{
    return QStringLiteral("bench-section-%1-%2").arg(project).arg(section);
}

// The project of task `i`: a tenth in the inbox (none), 30 % in the big project, the
// rest spread over the others.
int projectOf(int i)
{
    const int slot = i % 10;
    if (slot == 0)
        return -1;
    if (slot <= 3)
        return 0;
    // Steps of 19 against slots of 10 reach all the projects from 1 to 19: task 4 goes to project
    // 5, task 24 to project 6 and task 18 to project 19.
    return 1 + i % (BenchAccount::kProjects - 1);
}

void writeProjectsAndLabels(KorvaneDatabase& db)
{
    for (int p = 0; p < BenchAccount::kProjects; ++p) {
        ProjectsCompanion project = ProjectsCompanion::insert(BenchAccount::projectId(p),
                                                              p == 0 ? QStringLiteral("Большой проект")
                                                                     : QStringLiteral("Проект %1").arg(p));
        project.isFavorite = p < 3;
        project.sortOrder = qint64(p);
        db.insert(db.projects(), project);
        for (int s = 0; s < BenchAccount::kSectionsPerProject; ++s) {
            SectionsCompanion section = SectionsCompanion::insert(sectionId(p, s), BenchAccount::projectId(p),
                                                                  QStringLiteral("Раздел %1").arg(s + 1));
            section.sortOrder = qint64(s);
            db.insert(db.sections(), section);
        }
    }
    for (int l = 0; l < BenchAccount::kLabels; ++l)
        db.insert(db.labels(), LabelsCompanion::insert(BenchAccount::labelId(l), QStringLiteral("метка-%1").arg(l)));
}

void writeTask(KorvaneDatabase& db, QRandomGenerator& random, int i, const QDateTime& now)
{
    const QString id = newUuid();
    // Tasks share one generator, so a draw added, removed or moved in this function changes the
    // data of the tasks after it. The id does not come from the generator and differs between
    // runs.
    TasksCompanion task = TasksCompanion::insert(id, titleOf(random, i));
    task.userId = BenchAccount::userId();
    task.priority = qint64(1 + random.bounded(4));
    task.sortOrder = qint64(i);
    task.createdAt = now.addSecs(-qint64(random.bounded(400 * 24 * 60)) * 60);
    const int project = projectOf(i);
    if (project >= 0) {
        task.projectId = BenchAccount::projectId(project);
        if (random.bounded(5) != 0)
            task.sectionId = sectionId(project, random.bounded(BenchAccount::kSectionsPerProject));
    }
    // Days run from 30 before to 89 after, as the upper bound is exclusive. A third of the dated
    // tasks get a full hour from 9 to 18, the others midnight.
    if (random.bounded(3) != 0)
        task.dueDate = localDateTime(now.date().addDays(random.bounded(-30, 90)),
                                     random.bounded(3) == 0 ? QTime(9 + random.bounded(10), 0) : QTime(0, 0));
    if (random.bounded(5) == 0)
        task.note = QStringLiteral("Заметка к задаче %1: что взять, кому написать, где лежат документы и "
                                   "какие вопросы обсудить до встречи. Ссылка на папку в облаке.")
                        .arg(i);
    if (random.bounded(4) == 0) {
        task.isCompleted = true;
        task.completedAt = now.addSecs(-qint64(random.bounded(60 * 24 * 60)) * 60);
    }
    task.isArchived = random.bounded(50) == 0;
    db.insert(db.tasks(), task);
    const int roll = random.bounded(10);
    // Rolls 0 to 3 give no label, 4 to 7 one, 8 two and 9 three, which is 0.9 draws per task on
    // average. The same label can be drawn twice for a task, and InsertOrIgnore skips a row that
    // conflicts instead of failing the whole transaction.
    const int labels = roll < 4 ? 0 : (roll < 8 ? 1 : (roll < 9 ? 2 : 3));
    for (int n = 0; n < labels; ++n) {
        db.insert(db.taskLabels(),
                  TaskLabelsCompanion::insert(newUuid(), id, BenchAccount::labelId(random.bounded(BenchAccount::kLabels))),
                  InsertMode::InsertOrIgnore);
    }
}

void writeEditedTasks(KorvaneDatabase& db, const QDateTime& now)
{
    // These two come on top of the requested count, so an account of 1,000 holds 1,002 tasks. They
    // use no random draws and have fixed ids, by which a benchmark can find them.
    TasksCompanion today = TasksCompanion::insert(BenchAccount::todayTaskId(), QStringLiteral("Сегодняшняя"));
    today.userId = BenchAccount::userId();
    today.dueDate = localDateTime(now.date(), QTime(0, 0));
    today.projectId = BenchAccount::projectId(1);
    today.priority = qint64(1);
    db.insert(db.tasks(), today);
    TasksCompanion inbox = TasksCompanion::insert(BenchAccount::inboxTaskId(), QStringLiteral("Входящая"));
    inbox.userId = BenchAccount::userId();
    inbox.priority = qint64(1);
    db.insert(db.tasks(), inbox);
    db.insert(db.taskLabels(),
              TaskLabelsCompanion::insert(newUuid(), BenchAccount::inboxTaskId(), BenchAccount::labelId(0)));
}

} // namespace

const std::vector<int>& accountSizes()
{
    // KORVANE_BENCH_SIZES ("1000,10000") narrows a run to fewer sizes.
    static const std::vector<int> sizes = [] {
        std::vector<int> chosen;
        for (const QString& size : qEnvironmentVariable("KORVANE_BENCH_SIZES").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // toInt() gives 0 for text that is not a number, so "1000, x, 500" yields 1000 and 500
            // in that order. If nothing usable remains, the default sizes apply.
            if (size.trimmed().toInt() > 0)
                chosen.push_back(size.trimmed().toInt());
        }
        return chosen.empty() ? std::vector<int>{1'000, 10'000, 100'000} : chosen;
    }();
    return sizes;
}

QString BenchAccount::userId()
{
    return QStringLiteral("0b7c1e0e-5d2a-4c55-9a55-0bench000001");
}

QString BenchAccount::projectId(int project)
{
    return QStringLiteral("bench-project-%1").arg(project);
}

QString BenchAccount::labelId(int label)
{
    return QStringLiteral("bench-label-%1").arg(label);
}

QString BenchAccount::todayTaskId()
{
    return QStringLiteral("bench-task-today");
}

QString BenchAccount::inboxTaskId()
{
    return QStringLiteral("bench-task-inbox");
}

void writeBenchAccount(KorvaneDatabase& db, SyncDatabase& sync, int tasks, QDate today)
{
    // With a fixed seed and tasks written in order, the first 1,000 tasks of a larger account get
    // the same draws as the account of 1,000.
    QRandomGenerator random(42);
    const QDateTime now(today, QTime(12, 0));
    db.transaction([&] {
        writeProjectsAndLabels(db);
        for (int i = 0; i < tasks; ++i)
            writeTask(db, random, i, now);
        writeEditedTasks(db, now);
    });
    // As synced: nothing waits to be uploaded.
    while (const std::optional<CrudBatch> batch = sync.nextCrudBatch(1'000'000))
        sync.complete(*batch);
}

const QString& benchAccountFile(int tasks)
{
    static QTemporaryDir folder;
    static std::map<int, QString> files;
    // A new size starts as an empty string and gets its path only after the file is written, so a
    // write that throws is tried again on the next call. Map entries do not move, so references
    // returned earlier stay valid when other sizes are added.
    QString& file = files[tasks];
    if (file.isEmpty()) {
        const QString path = folder.filePath(QStringLiteral("account-%1.sqlite").arg(tasks));
        {
            // The block ends the database, the connection and the sync handle, in that order,
            // before the path is given out for copying.
            auto sync = SyncDatabase::open(path, powerSyncSchema());
            QueryConnection connection(*sync);
            KorvaneDatabase db(connection);
            writeBenchAccount(db, *sync, tasks);
        }
        file = path;
    }
    return file;
}

void copyBenchAccount(int tasks, const QString& target)
{
    const QString& source = benchAccountFile(tasks);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // In WAL mode committed rows may still sit in the -wal file, so the companions go along with
    // the main file. The target is removed first, even where the source has no such file:
    // QFile::copy() does not overwrite, and an old -wal must not end up beside a new database.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString from = source + QLatin1String(suffix);
        const QString to = target + QLatin1String(suffix);
        QFile::remove(to);
        if (QFile::exists(from) && !QFile::copy(from, to))
            throw std::runtime_error("the account file was not copied");
    }
}

} // namespace korvane::bench
