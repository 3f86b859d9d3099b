// The sidebar's counts over a database file whose task rows are first read in the
// background, as at the app's start: meanwhile each count answers with a query of its
// own, afterwards with the rows in memory. Every kind of write, made before, during
// and after that first load, leaves each count equal to a fresh count of the stored
// rows, and a count is never behind the list it counts once that list shows a write.
#include "database/daos/parallel_connections.h"
#include "database/daos/task_dao.h"
#include "database/daos/task_filter.h"
#include "database/daos/task_row_mirror.h"
#include "database/database_providers.h"
#include "features/shell/application/shell_nav_data.h"
#include "features/tasks/application/task_calendar_day.h"
#include "features/tasks/application/task_list_providers.h"
#include "shared/providers/provider_scope.h"
#include "support/qt_printers.h"
#include "support/temp_database.h"

#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

namespace korvane::test {
namespace {

const QString kUser = QStringLiteral("u1");
const QDateTime kNow(QDate(2026, 3, 10), QTime(9, 0));

// The four numbers the sidebar shows for task lists.
struct SidebarCounts
{
    std::optional<int> inbox;
    std::optional<int> today;
    std::optional<int> upcoming;
    std::optional<int> assigned;
    bool operator==(const SidebarCounts&) const = default;
};

void PrintTo(const SidebarCounts& counts, std::ostream* out)
{
    const auto text = [](const std::optional<int>& count) { return count ? std::to_string(*count) : std::string("-"); };
    *out << "inbox " << text(counts.inbox) << ", today " << text(counts.today) << ", upcoming " << text(counts.upcoming)
         << ", assigned " << text(counts.assigned);
}

enum class WritePhase { BeforeFirstLoad, DuringFirstLoad, AfterFirstLoad };

const char* phaseName(WritePhase phase)
{
    switch (phase) {
    case WritePhase::BeforeFirstLoad:
        return "before the first load";
    case WritePhase::DuringFirstLoad:
        return "during the first load";
    case WritePhase::AfterFirstLoad:
        break;
    }
    return "after the first load";
}

// One account file, its rows' first read held until the test lets it go, and the
// sidebar's data over it as the app makes it (read ahead, then watched).
class SidebarOnFile
{
public:
    SidebarOnFile()
    {
        scope.overrideWithValue(databaseProvider, &db());
        scope.overrideWithValue(taskCalendarDayProvider, std::make_shared<TaskCalendarDay>([] { return kNow; }));
        seed();
    }

    ~SidebarOnFile()
    {
        letRowsIn(); // the reading thread must not wait for ever
    }

    KorvaneDatabase& db() { return *file.database; }

    void startFirstLoad()
    {
        beginHeldLoad();
        makeSidebar();
    }

    // The rows' first read begun, and held until letRowsIn().
    void beginHeldLoad()
    {
        rows = db().taskDao().rowMirror();
        rows->loadInBackground([mayLoad = m_rowsMayLoad.get_future().share()] { mayLoad.wait(); });
    }

    void makeSidebar()
    {
        nav = std::make_unique<ShellNavData>(scope, kUser, false);
        QObject::connect(nav.get(), &ShellNavData::changed, [this] {
            if (rows->isLoading())
                shownWhileLoading << shown();
        });
        nav->readAhead();
        nav->startWatching();
        inboxList = scope.read(inboxTasksProvider);
        upcomingList = scope.read(upcomingTasksProvider);
        checkCountFollows("inbox", inboxList, [this] { return nav->inboxCount(); });
        checkCountFollows("upcoming", upcomingList, [this] { return nav->upcomingCount(); });
    }

    void letRowsIn()
    {
        if (!m_rowsLetIn) {
            m_rowsLetIn = true;
            m_rowsMayLoad.set_value();
        }
    }

    bool waitUntilLoaded()
    {
        letRowsIn();
        return QTest::qWaitFor([&] { return !rows->isLoading(); }, 20000) && (drainEvents(), true);
    }

    SidebarCounts shown() const
    {
        return {nav->inboxCount(), nav->todayCount(), nav->upcomingCount(), nav->assignedCount()};
    }

    // Counted afresh from the stored rows.
    SidebarCounts fresh()
    {
        TaskDao& tasks = db().taskDao();
        return {tasks.countFiltered(TaskFilter::inbox()),
                tasks.countFiltered(TaskFilter::today(kNow, true)) + tasks.countFiltered(TaskFilter::overdue(kNow, true)),
                tasks.countFiltered(TaskFilter::upcoming(kNow)), tasks.countFiltered(TaskFilter::assignedTo(kUser))};
    }

    // Until the counts shown are the fresh ones and the lists have answered.
    bool settlesOnFreshCounts()
    {
        return QTest::qWaitFor([&] { return nav->hasSettled() && listsAnswered() && shown() == fresh(); }, 20000);
    }

    void addTask(const QString& id, std::optional<QDateTime> due, std::optional<QString> project = {}, bool done = false)
    {
        TasksCompanion task = TasksCompanion::insert(id, QStringLiteral("Задача ") + id);
        task.dueDate = Value<QDateTime>(due);
        task.projectId = Value<QString>(project);
        task.isCompleted = done;
        task.userId = Value<QString>(kUser);
        task.assigneeUserId = Value<QString>(kUser);
        db().insert(db().tasks(), task);
    }

    TempDatabaseDir dir;
    FileDatabase file{dir.path()};
    ProviderScope scope;
    std::shared_ptr<TaskRowMirror> rows;
    std::unique_ptr<ShellNavData> nav;
    std::shared_ptr<TaskListProvider> inboxList;
    std::shared_ptr<TaskListProvider> upcomingList;
    // Each time a list showed a number of tasks its count did not, before the next
    // paint could show them side by side.
    QStringList countsBehindTheirLists;
    QList<SidebarCounts> shownWhileLoading;

private:
    // Looked at once whatever the list's change set going is done (a paint comes after).
    void checkCountFollows(const char* name, const std::shared_ptr<TaskListProvider>& list,
                           std::function<std::optional<int>()> count)
    {
        QObject::connect(list.get(), &LiveValueBase::changed, nav.get(), [this, name, list = list.get(), count] {
            QMetaObject::invokeMethod(nav.get(), [this, name, list, count] {
                if (!list->value().hasData() || !count())
                    return;
                const int shown = int(list->value().value().size());
                if (*count() != shown)
                    countsBehindTheirLists << QStringLiteral("%1: list %2, count %3").arg(QLatin1String(name)).arg(shown).arg(*count());
            }, Qt::QueuedConnection);
        });
    }

    bool listsAnswered() const { return inboxList->value().hasData() && upcomingList->value().hasData(); }

    // Inbox tasks undated, due today and overdue, tomorrow's task in a project, a
    // completed one and one of someone else.
    void seed()
    {
        addTask(QStringLiteral("inbox"), std::nullopt);
        addTask(QStringLiteral("today"), kNow);
        addTask(QStringLiteral("overdue"), kNow.addDays(-2));
        addTask(QStringLiteral("tomorrow"), kNow.addDays(1), QStringLiteral("p1"));
        addTask(QStringLiteral("done"), kNow.addDays(1), std::nullopt, true);
        addTask(QStringLiteral("later"), kNow.addDays(5), QStringLiteral("p1"));
        db().update(db().tasks(), TasksCompanion{.assigneeUserId = Value<QString>(QStringLiteral("u2"))},
                    QStringLiteral("id = ?1"), {QStringLiteral("later")});
    }

    std::promise<void> m_rowsMayLoad;
    bool m_rowsLetIn = false;
};

// A task row as the server sends it.
QJsonObject downloadedTask(const QString& title, std::optional<QDateTime> due, bool done)
{
    QJsonObject row{{QStringLiteral("title"), title},
                    {QStringLiteral("priority"), 4},
                    {QStringLiteral("is_completed"), int(done)},
                    {QStringLiteral("is_archived"), 0},
                    {QStringLiteral("sort_order"), 0},
                    {QStringLiteral("created_at"), kNow.toMSecsSinceEpoch()},
                    {QStringLiteral("updated_at"), kNow.toMSecsSinceEpoch()},
                    {QStringLiteral("assignee_user_id"), kUser},
                    {QStringLiteral("revision"), 2}};
    if (due)
        row.insert(QStringLiteral("due_date"), due->toMSecsSinceEpoch());
    return row;
}

struct CountedWrite
{
    const char* name;
    std::function<void(SidebarOnFile&)> write;
    // Labels count for no list here: the write must leave every number as it was.
    bool movesACount = true;
};

std::vector<CountedWrite> countedWrites()
{
    const auto update = [](SidebarOnFile& env, const QString& id, const TasksCompanion& changes) {
        env.db().update(env.db().tasks(), changes, QStringLiteral("id = ?1"), {id});
    };
    return {
        {"insert a task due today",
         [](SidebarOnFile& env) { env.addTask(QStringLiteral("new"), kNow.addSecs(3600)); }},
        {"complete today's task",
         [](SidebarOnFile& env) { env.db().taskDao().toggleTask(QStringLiteral("today"), true); }},
        {"uncomplete a task due tomorrow",
         [](SidebarOnFile& env) { env.db().taskDao().toggleTask(QStringLiteral("done"), false); }},
        {"move an inbox task into a project",
         [update](SidebarOnFile& env) {
             update(env, QStringLiteral("overdue"), TasksCompanion{.projectId = Value<QString>(QStringLiteral("p1"))});
         }},
        {"move a project task back to the inbox",
         [update](SidebarOnFile& env) { update(env, QStringLiteral("tomorrow"), TasksCompanion{.projectId = Value<QString>::null()}); }},
        {"move a task into a section of another project",
         [update](SidebarOnFile& env) {
             update(env, QStringLiteral("inbox"),
                    TasksCompanion{.projectId = Value<QString>(QStringLiteral("p2")), .sectionId = Value<QString>(QStringLiteral("s1"))});
         }},
        {"move a task's due date from today to tomorrow",
         [update](SidebarOnFile& env) { update(env, QStringLiteral("today"), TasksCompanion{.dueDate = Value<QDateTime>(kNow.addDays(1))}); }},
        {"assign a task to someone else",
         [](SidebarOnFile& env) { env.db().taskDao().setAssignee(QStringLiteral("inbox"), QStringLiteral("u2")); }},
        {"archive a task", [](SidebarOnFile& env) { env.db().taskDao().archiveTask(QStringLiteral("overdue")); }},
        {"delete a task", [](SidebarOnFile& env) { env.db().taskDao().deleteTask(QStringLiteral("today")); }},
        {"remove a row outright",
         [](SidebarOnFile& env) { env.db().deleteWhere(env.db().tasks(), QStringLiteral("id = ?1"), {QStringLiteral("inbox")}); }},
        {"add labels to a task",
         [](SidebarOnFile& env) {
             env.db().taskDao().setTaskLabels(QStringLiteral("today"), {QStringLiteral("Дом"), QStringLiteral("Срочно")});
         },
         false},
        {"add and then remove a task's labels",
         [](SidebarOnFile& env) {
             env.db().taskDao().setTaskLabels(QStringLiteral("inbox"), {QStringLiteral("Дом")});
             env.db().taskDao().setTaskLabels(QStringLiteral("inbox"), {});
         },
         false},
        {"a download of a new task, a replaced one and a removed one",
         [](SidebarOnFile& env) {
             env.file.sync->applyDownloadedRows(
                 {{QStringLiteral("tasks"), QStringLiteral("from-server"), downloadedTask(QStringLiteral("С сервера"), kNow, false)},
                  {QStringLiteral("tasks"), QStringLiteral("overdue"), downloadedTask(QStringLiteral("Сделано"), kNow.addDays(-2), true)},
                  {QStringLiteral("tasks"), QStringLiteral("tomorrow"), std::nullopt}});
         }},
    };
}

TEST(ShellNavCountsOnFile, EveryWriteBeforeDuringAndAfterTheFirstLoadEndsOnAFreshCount)
{
    for (const WritePhase phase : {WritePhase::BeforeFirstLoad, WritePhase::DuringFirstLoad, WritePhase::AfterFirstLoad}) {
        for (const CountedWrite& write : countedWrites()) {
            SCOPED_TRACE(std::string(write.name) + ", " + phaseName(phase));
            SidebarOnFile env;
            const SidebarCounts seeded = env.fresh();
            if (phase == WritePhase::BeforeFirstLoad)
                write.write(env);
            env.startFirstLoad();
            ASSERT_TRUE(env.settlesOnFreshCounts()) << ::testing::PrintToString(env.shown());
            ASSERT_TRUE(env.rows->isLoading()) << "the counts waited for the rows in memory";
            // No count is ever a part of its number (one list of two in, say).
            const SidebarCounts first = env.fresh();
            for (const SidebarCounts& shown : std::as_const(env.shownWhileLoading)) {
                for (auto field : {&SidebarCounts::inbox, &SidebarCounts::today, &SidebarCounts::upcoming, &SidebarCounts::assigned})
                    EXPECT_TRUE(!(shown.*field) || shown.*field == first.*field) << ::testing::PrintToString(shown);
            }
            if (phase == WritePhase::DuringFirstLoad) {
                write.write(env);
                ASSERT_TRUE(env.settlesOnFreshCounts()) << ::testing::PrintToString(env.shown());
                ASSERT_TRUE(env.rows->isLoading());
            }
            ASSERT_TRUE(env.waitUntilLoaded());
            EXPECT_EQ(env.shown(), env.fresh()) << "once the rows are in memory";
            if (phase == WritePhase::AfterFirstLoad) {
                write.write(env);
                drainEvents();
                EXPECT_EQ(env.shown(), env.fresh()) << "after the write";
            }
            EXPECT_EQ(env.countsBehindTheirLists, QStringList());
            if (write.movesACount)
                EXPECT_NE(env.fresh(), seeded) << "the write changes no count: it tells nothing";
            else
                EXPECT_EQ(env.fresh(), seeded);
        }
    }
}

// Holds each of the mirror's readers of first answers at a read of its own until let go.
class HeldReaders
{
public:
    HeldReaders(TaskRowMirror& rows, int readers)
    {
        const std::shared_future<void> mayGo = m_mayGo.get_future().share();
        for (int i = 0; i < readers; ++i) {
            rows.readAside(&m_receiver, [mayGo](Connection&) {
                mayGo.wait();
                return std::function<void()>([] {});
            });
        }
    }

    ~HeldReaders() { letGo(); }

    void letGo()
    {
        if (!m_letGo) {
            m_letGo = true;
            m_mayGo.set_value();
        }
    }

private:
    QObject m_receiver;
    std::promise<void> m_mayGo;
    bool m_letGo = false;
};

// The counts come from an index while the lists' first reads bring whole rows: a
// count never waits behind a list's rows, and the Today count is never the part of
// it one list holds.
TEST(ShellNavCountsOnFile, CountsDoNotWaitForTheListsRowsWhileTheRowsLoad)
{
    SidebarOnFile env;
    env.beginHeldLoad();
    const std::shared_ptr<TaskRowMirror> rows = env.rows;
    constexpr int kReaders = 2;
    // Each reader busy with one read, and a second one queued behind, before the
    // sidebar's first reads are asked for: what comes next queues behind it.
    HeldReaders busy(*rows, kReaders);
    HeldReaders queued(*rows, kReaders);
    env.makeSidebar();
    const std::shared_ptr<TaskListProvider> today = env.scope.read(todayTasksProvider);
    const std::shared_ptr<TaskListProvider> overdue = env.scope.read(overdueTasksProvider);

    busy.letGo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return env.shown() == env.fresh(); }, 20000)) << ::testing::PrintToString(env.shown());
    EXPECT_TRUE(today->value().isLoading() && overdue->value().isLoading()) << "the lists' rows came first";
    EXPECT_TRUE(rows->isLoading());

    queued.letGo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !today->value().isLoading() && !overdue->value().isLoading(); }, 20000));
    EXPECT_EQ(today->value().value().size() + overdue->value().value().size(), *env.shown().today);
}

} // namespace
} // namespace korvane::test
