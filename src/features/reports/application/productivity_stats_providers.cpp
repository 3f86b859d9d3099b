/*
 * Keeps the published productivity statistics current. Changes in tasks, projects, labels,
 * settings, range, calendar day or signed-in user request a recompute, which gathers one input and
 * hands it to ProductivityStatsService. Log rows are not followed here: each recompute catches up
 * with them through loggedCompletions. addLoggedCompletions fills an input from a plain list of
 * entries instead, keeping nothing between calls.
 */
#include "features/reports/application/productivity_stats_providers.h"

#include "features/reports/application/completion_log_keys.h"

#include "database/daos/activity_log_dao.h"
#include "database/daos/project_dao.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/auth/application/current_user.h"
#include "features/reports/application/stats_range.h"
#include "shared/util/next_turn_call.h"
#include "shared/util/string_key_hash.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/domain/app_settings.h"
#include "features/tasks/application/task_calendar_day.h"
#include "features/tasks/application/task_list_providers.h"
#include "database/database_providers.h"


#include <unordered_map>

namespace korvane {

namespace {

bool isSomeoneElse(const std::optional<QString>& userId, const std::optional<QString>& me)
{
    // Entries with no user id or an empty one count as one's own, as does every entry when nobody
    // is signed in. LoggedCompletions applies the same rule, and the two must agree.
    return me && userId && !userId->isEmpty() && *userId != *me;
}

} // namespace

void addLoggedCompletions(ProductivityStatsInput& input, const QList<ActivityLogEntry>& entries,
                          const std::optional<QString>& signedInUserId)
{
    // Holds pointers into input.tasks, so the tasks must be filled in before the call and stay
    // unchanged during it.
    std::unordered_map<QString, const std::optional<QString>*, StringKeyHash, StringKeyEqual> projectOfTask;
    projectOfTask.reserve(input.tasks.size());
    for (const TaskEntry& task : input.tasks)
        projectOfTask.emplace(task.id, &task.projectId);
    // The latest completion entry of each task says who finished it.
    std::unordered_map<QString, std::pair<qint64, const ActivityLogEntry*>, StringKeyHash, StringKeyEqual> lastCompletion;
    lastCompletion.reserve(entries.size() / 2);
    input.recurring.reserve(input.recurring.size() + entries.size() / 2);
    for (const ActivityLogEntry& entry : entries) {
        if (entry.type == kRecurringAdvancedAction) {
            if (isSomeoneElse(entry.userId, signedInUserId))
                continue;
            RecurringCompletion advance{entry.createdAt, entry.taskId, std::nullopt};
            if (entry.taskId) {
                // The advance of a task that is not visible keeps no project.
                if (const auto project = projectOfTask.find(*entry.taskId); project != projectOfTask.end())
                    advance.projectId = *project->second;
            }
            input.recurring.append(advance);
        } else if (entry.type == kTaskCompletedAction && entry.taskId) {
            // A new task starts with a null entry pointer, which marks it as unseen whatever its
            // key. The strict comparison then keeps the first of equal times: keys 100, 100, 101
            // leave the first entry, then the third.
            auto& latest = lastCompletion[*entry.taskId];
            const qint64 key = wallClockKey(entry.createdAt);
            if (!latest.second || key > latest.first)
                latest = {key, &entry};
        }
    }
    // Who finished last is known only after the whole pass: a task completed by another user at
    // 10:00 and by oneself at 11:00 must not be inserted.
    for (const auto& [taskId, latest] : lastCompletion) {
        if (isSomeoneElse(latest.second->userId, signedInUserId))
            input.completedByOthers.insert(taskId);
    }
}

ProductivityStatsSource::ProductivityStatsSource(KorvaneDatabase& database,
                                                 std::shared_ptr<LiveQuery<AppSettings>> settings,
                                                 std::shared_ptr<StatsRange> range,
                                                 std::shared_ptr<TaskCalendarDay> calendarDay,
                                                 std::function<std::optional<QString>()> signedInUserId, Clock clock)
    : m_database(database)
    , m_settings(std::move(settings))
    , m_range(std::move(range))
    , m_calendarDay(std::move(calendarDay))
    , m_signedInUserId(std::move(signedInUserId))
    , m_clock(std::move(clock))
    , m_tasks(database.taskDao().watchAllVisible())
    , m_projects(database.projectDao().watchActiveProjects())
    , m_labels(database.taskDao().watchAllTaskLabelNames())
    , m_logRows(std::make_unique<ActivityLogTypeRows>(database, QStringList{kRecurringAdvancedAction, kTaskCompletedAction}))
    , m_recompute(new NextTurnCall([this] { recompute(); }, this))
{
    // Connects before invalidate(), so a change that follows from it is not missed.
    const auto follow = [this](auto* query) {
        QObject::connect(query, &LiveQueryBase::changed, this, [this] { m_recompute->request(); });
        if (query->value().isLoading())
            query->invalidate();
    };
    follow(m_tasks.get());
    follow(m_projects.get());
    follow(m_labels.get());
    follow(m_settings.get());
    // Queries that already hold values may not signal again, so the first calculation is requested
    // here.
    m_recompute->request();
    QObject::connect(m_range.get(), &StatsRange::changed, this, [this] { m_recompute->request(); });
    // Today, the week's start and the overdue list all depend on the date, so a new day needs a
    // recompute even when no data changed.
    if (m_calendarDay)
        QObject::connect(m_calendarDay.get(), &TaskCalendarDay::dayChanged, this, [this] { m_recompute->request(); });
    QObject::connect(&signedInUserChanges(), &SignedInUserChanges::changed, this, [this] { m_recompute->request(); });
}

void ProductivityStatsSource::recompute()
{
    const auto& tasks = m_tasks->value();
    // A task error is published at once, without waiting for the other queries.
    if (tasks.hasError()) {
        setValue(AsyncValue<ProductivityStats>::error(tasks.errorMessage()));
        return;
    }
    // While one of these is still loading, the value published before stays; its change signal
    // brings the next attempt.
    if (!tasks.hasData() || m_projects->value().isLoading() || m_labels->value().isLoading())
        return;
    try {
        // Thrown so that it takes the same path as a failed calculation: logged, then published as
        // an error. Past this check both queries have left loading and error behind, so their
        // values can be read below.
        if (m_projects->value().hasError() || m_labels->value().hasError())
            throw std::runtime_error("projects or labels could not be read");
        ProductivityStatsInput input;
        // Settings are not waited for. Until they arrive the week starts on Monday and there is no
        // reset time; their change then requests a recompute.
        if (m_settings->value().hasData()) {
            input.firstDayOfWeek = m_settings->value().value().firstDayOfWeek;
            input.resetAt = m_settings->value().value().reportsResetAt;
        }
        // The clock is read once, so every count in one result refers to the same moment.
        input.now = m_clock();
        input.rangeDays = m_range->days();
        input.tasks = tasks.value();
        input.projects = m_projects->value().value();
        input.labelNames = m_labels->value().value();
        const LoggedCompletions& logged = loggedCompletions();
        input.recurring = logged.recurring();
        input.completedByOthers = logged.completedByOthers();
        setValue(AsyncValue<ProductivityStats>::data(ProductivityStatsService::calculate(input)));
    } catch (const std::exception& error) {
        qWarning() << "statistics could not be computed:" << error.what();
        setValue(AsyncValue<ProductivityStats>::error(QString::fromUtf8(error.what())));
    }
}

const LoggedCompletions& ProductivityStatsSource::loggedCompletions()
{
    // Must run before entries() is read below, on the append path and the rebuild path alike.
    const ActivityLogTypeRows::Update update = m_logRows->catchUp();
    const std::optional<QString> user = m_signedInUserId();
    // The kept state can be extended only for the same user and when rows were merely added at the
    // end. With 100 entries folded in and 3 new ones, firstAppended is 100 and append adds 100 to
    // 102. Another user changes whose entries count as one's own, so everything is folded again.
    if (m_logged && m_logged->signedInUserId() == user && update.appendedOnly) {
        if (update.changed)
            m_logged->append(m_logRows->entries(), update.firstAppended);
        return *m_logged;
    }
    // First look, another user, or rows that went away or came in between.
    m_logged.emplace();
    m_logged->rebuild(m_logRows->entries(), user);
    return *m_logged;
}

// The statistics source reads its range from this provider, so setting the days on this object is
// what triggers its recompute.
const Provider<std::shared_ptr<StatsRange>> statsRangeProvider{
    "statsRangeProvider", [](ProviderScope&) { return std::make_shared<StatsRange>(); }};

const Provider<std::shared_ptr<ProductivityStatsSource>> productivityStatsProvider{
    "productivityStatsProvider", [](ProviderScope& scope) {
        // The user is passed as a function, not a value, so each recompute sees who is signed in
        // at that time.
        return std::make_shared<ProductivityStatsSource>(*scope.read(databaseProvider), scope.read(appSettingsProvider),
                                                         scope.read(statsRangeProvider),
                                                         scope.read(taskCalendarDayProvider), [] { return currentUserId(); });
    }};

} // namespace korvane
