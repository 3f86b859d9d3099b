/*
 * Builds the live task lists and task counts that the app reads, by joining repository queries
 * with the calendar day, the hide-others preference and the signed-in user. A list or count is
 * usually given a function that opens its query for a day, plus a day source and a hide-others
 * source; a null source means it does not depend on that input. Lists of a scope share
 * scopeList(), so their rules for completed tasks, the day and hiding sit in one place, and the
 * matching counts are given the same sources. Filter lists work differently: they run a parsed
 * query over one shared in-memory index instead of opening a repository query.
 */
#include "features/tasks/application/task_list_providers.h"

#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "shared/backend/current_user.h"
#include "features/filters/domain/filter_evaluator.h"
#include "features/filters/domain/filter_query_parser.h"
#include "features/settings/application/settings_providers.h"
#include "features/tasks/application/indexed_task_list.h"
#include "features/tasks/application/task_calendar_day.h"
#include "features/tasks/application/task_count_value.h"
#include "features/tasks/application/task_list_value.h"
#include "features/tasks/application/task_repository.h"
#include "features/tasks/application/task_repository_provider.h"
#include "features/tasks/application/visible_task_index.h"
#include "database/database_providers.h"
#include "shared/util/best_effort.h"

namespace korvane {

namespace {

// Reduces the whole settings query to one flag, so lists that depend on it are not disturbed when
// some other setting changes.
class HideOthersValue : public LiveValue<bool>
{
public:
    // The update() after connecting gives the value data at once; without it a reader would have
    // none until the settings next changed.
    explicit HideOthersValue(std::shared_ptr<LiveQuery<AppSettings>> settings)
        : m_settings(std::move(settings))
    {
        connect(m_settings.get(), &LiveQueryBase::changed, this, &HideOthersValue::update);
        update();
    }

private:
    void update()
    {
        // Settings without data count as false. The value is set only when it has no data yet or
        // the flag differs: with false already held, a settings change that leaves hideOthersTasks
        // false publishes nothing.
        const bool hide = m_settings->value().hasData() && m_settings->value().value().hideOthersTasks;
        if (!value().hasData() || value().value() != hide)
            setValue(AsyncValue<bool>::data(hide));
    }

    // Shared ownership keeps the settings query alive, and its changed() signal coming, for as
    // long as this value exists.
    std::shared_ptr<LiveQuery<AppSettings>> m_settings;
};

// Scopes whose query depends on the current day. Being in this set also makes scopeList() ignore a
// request for completed tasks.
const QSet<TaskListScope> kDayScopes{TaskListScope::Today, TaskListScope::Upcoming};
// Scopes to which the hide-others preference applies; a list of another scope is built without
// that source and ignores the preference.
const QSet<TaskListScope> kHideOthersScopes{TaskListScope::Inbox, TaskListScope::Today, TaskListScope::Upcoming};

// Turns a query into a live list by checking its scope against the two sets above. With
// withCompleted true, Inbox keeps completed tasks, gets no day source and obeys the hide-others
// flag; Today drops completed tasks and gets both sources.
std::shared_ptr<TaskListProvider> scopeList(ProviderScope& scope, const TaskListQuery& query, bool withCompleted)
{
    // The function below captures this bare pointer and can run long after this call, so the
    // repository must outlive each list built here. The same holds for the other lists and counts
    // that capture it.
    TaskRepository* repository = scope.read(taskRepositoryProvider).get();
    // The today and upcoming lists never hold completed tasks.
    const bool completed = withCompleted && !kDayScopes.contains(query.scope);
    // The opening function receives only the day, so the hide-others flag is no part of the
    // repository query; it reaches the list as a separate source.
    return std::make_shared<TaskListValue>(
        [repository, query, completed](const QDateTime& day) {
            // An invalid day is passed to the repository as no day at all, not as a date to
            // compare with.
            return repository->watchTasks(query, completed, day.isValid() ? std::optional(day) : std::nullopt);
        },
        kDayScopes.contains(query.scope) ? scope.read(taskCalendarDayProvider) : nullptr,
        kHideOthersScopes.contains(query.scope) ? scope.read(hideOthersTasksProvider) : nullptr);
}

// The count of a list that follows the day and hides others' tasks as that list does.
std::shared_ptr<LiveValue<int>> dayListCount(ProviderScope& scope, TaskListScope list)
{
    TaskRepository* repository = scope.read(taskRepositoryProvider).get();
    // Unlike the lists, a count passes the user whose tasks are kept into the query itself, since
    // it has no rows to leave out afterwards.
    return std::make_shared<TaskCountValue>(
        [repository, list](const QDateTime& day, const std::optional<QString>& keptUser) {
            return repository->countTasks({list, {}}, day.isValid() ? std::optional(day) : std::nullopt, keptUser);
        },
        scope.read(taskCalendarDayProvider), scope.read(hideOthersTasksProvider));
}

// A list of the repository that neither follows the day nor hides anything.
std::shared_ptr<TaskListProvider> plainList(ProviderScope& scope, std::function<LiveTaskList(TaskRepository&)> open)
{
    // The day handed to the opening function is dropped. The open function is copied into it,
    // because it is called after this function's parameters are gone.
    TaskRepository* repository = scope.read(taskRepositoryProvider).get();
    return std::make_shared<TaskListValue>([repository, open](const QDateTime&) { return open(*repository); }, nullptr,
                                           nullptr);
}

} // namespace

const Provider<std::shared_ptr<TaskCalendarDay>> taskCalendarDayProvider{
    "taskCalendarDayProvider", [](ProviderScope&) { return std::make_shared<TaskCalendarDay>(); }};

const Provider<std::shared_ptr<LiveValue<bool>>> hideOthersTasksProvider{
    "hideOthersTasksProvider",
    [](ProviderScope& scope) -> std::shared_ptr<LiveValue<bool>> { return std::make_shared<HideOthersValue>(scope.read(appSettingsProvider)); }};

// The index gets the database by reference and the calendar day as a bare pointer, so both must
// stay alive while a list still holds the index.
const SharedProvider<VisibleTaskIndex> visibleTaskIndexProvider{
    "visibleTaskIndexProvider", [](ProviderScope& scope) {
        return std::make_shared<VisibleTaskIndex>(*scope.read(databaseProvider), scope.read(taskCalendarDayProvider).get());
    }};

const FamilyProvider<TaskListQuery, TaskListProvider> taskListProvider{
    "taskListProvider", [](ProviderScope& scope, const TaskListQuery& query) { return scopeList(scope, query, false); }};

// For today and upcoming this gives the same tasks as taskListProvider, because scopeList() drops
// the completed flag there.
const FamilyProvider<TaskListQuery, TaskListProvider> taskListWithCompletedProvider{
    "taskListWithCompletedProvider", [](ProviderScope& scope, const TaskListQuery& query) { return scopeList(scope, query, true); }};

// Has its own list value, apart from the one taskListProvider makes for the same query; both come
// from scopeList(), so their rules stay equal.
const Provider<std::shared_ptr<TaskListProvider>> todayTasksProvider{
    "todayTasksProvider", [](ProviderScope& scope) { return scopeList(scope, {TaskListScope::Today, {}}, false); }};

const Provider<std::shared_ptr<TaskListProvider>> upcomingTasksProvider{
    "upcomingTasksProvider", [](ProviderScope& scope) { return scopeList(scope, {TaskListScope::Upcoming, {}}, false); }};

const Provider<std::shared_ptr<TaskListProvider>> inboxTasksProvider{
    "inboxTasksProvider", [](ProviderScope& scope) { return scopeList(scope, {TaskListScope::Inbox, {}}, false); }};

const Provider<std::shared_ptr<TaskListProvider>> overdueTasksProvider{
    "overdueTasksProvider", [](ProviderScope& scope) -> std::shared_ptr<TaskListProvider> {
        TaskRepository* repository = scope.read(taskRepositoryProvider).get();
        // The day goes to the query unchecked, unlike in scopeList(), since this list has a day
        // source.
        return std::make_shared<TaskListValue>([repository](const QDateTime& today) { return repository->watchOverdueTasks(today); },
                                               scope.read(taskCalendarDayProvider), scope.read(hideOthersTasksProvider));
    }};

const Provider<std::shared_ptr<LiveQuery<std::optional<QList<TaskEntry>>>>> overdueFirstScreenfulProvider{
    "overdueFirstScreenfulProvider", [](ProviderScope& scope) {
        // The day is read once as a plain value, so this query does not move on at midnight as
        // overdueTasksProvider does.
        return scope.read(taskRepositoryProvider)
            ->watchOverdueFirstRows(scope.read(taskCalendarDayProvider)->day(), kFirstScreenfulTasks);
    }};

const Provider<std::shared_ptr<LiveQuery<std::optional<QList<TaskEntry>>>>> inboxFirstScreenfulProvider{
    "inboxFirstScreenfulProvider",
    [](ProviderScope& scope) { return scope.read(taskRepositoryProvider)->watchInboxFirstRows(kFirstScreenfulTasks); }};

const Provider<std::shared_ptr<TaskListProvider>> assignedToMeProvider{
    "assignedToMeProvider", [](ProviderScope& scope) -> std::shared_ptr<TaskListProvider> {
        KorvaneDatabase* db = scope.read(databaseProvider);
        TaskRepository* repository = scope.read(taskRepositoryProvider).get();
        // The user is looked up inside the opening function, so each opening uses whoever is
        // signed in then. Looked up outside, the first user would stay fixed in the list. A lookup
        // that yields nothing and a missing user both end as nullopt.
        return std::make_shared<TaskListValue>(
            [db, repository](const QDateTime&) {
                // Nobody signed in: one empty list, and no query for a user.
                const std::optional<QString> userId = tryBestEffortSync(currentUserId).value_or(std::nullopt);
                return userId ? repository->watchAssignedTo(*userId)
                              : db->watch<QList<TaskEntry>>({}, [] { return QList<TaskEntry>(); });
            },
            nullptr, nullptr, true);
    }};

const Provider<std::shared_ptr<LiveValue<int>>> inboxCountProvider{
    "inboxCountProvider", [](ProviderScope& scope) -> std::shared_ptr<LiveValue<int>> {
        TaskRepository* repository = scope.read(taskRepositoryProvider).get();
        return std::make_shared<TaskCountValue>(
            [repository](const QDateTime&, const std::optional<QString>& keptUser) {
                // The inbox does not depend on the day, so none is passed on, but the kept user
                // is, to match the hiding in the inbox list.
                return repository->countTasks({TaskListScope::Inbox, {}}, std::nullopt, keptUser);
            },
            nullptr, scope.read(hideOthersTasksProvider));
    }};

const Provider<std::shared_ptr<LiveValue<int>>> todayCountProvider{
    "todayCountProvider", [](ProviderScope& scope) { return dayListCount(scope, TaskListScope::Today); }};

const Provider<std::shared_ptr<LiveValue<int>>> upcomingCountProvider{
    "upcomingCountProvider", [](ProviderScope& scope) { return dayListCount(scope, TaskListScope::Upcoming); }};

const Provider<std::shared_ptr<LiveValue<int>>> assignedToMeCountProvider{
    "assignedToMeCountProvider", [](ProviderScope& scope) -> std::shared_ptr<LiveValue<int>> {
        KorvaneDatabase* db = scope.read(databaseProvider);
        TaskRepository* repository = scope.read(taskRepositoryProvider).get();
        // Chooses the user in the same way as assignedToMeProvider, so the number and the list
        // agree. The kept user is ignored, as that list has no hide-others source either.
        return std::make_shared<TaskCountValue>(
            [db, repository](const QDateTime&, const std::optional<QString>&) -> LiveTaskCount {
                // Nobody signed in: nothing is assigned to anyone.
                const std::optional<QString> userId = tryBestEffortSync(currentUserId).value_or(std::nullopt);
                return userId ? repository->countAssignedTo(*userId) : db->watch<int>({}, [] { return 0; });
            },
            nullptr, nullptr, true);
    }};

const Provider<std::shared_ptr<TaskListProvider>> archivedTasksProvider{
    "archivedTasksProvider", [](ProviderScope& scope) -> std::shared_ptr<TaskListProvider> {
        return plainList(scope, [](TaskRepository& repository) { return repository.watchArchivedTasks(); });
    }};

const Provider<std::shared_ptr<TaskListProvider>> completedTodayProvider{
    "completedTodayProvider", [](ProviderScope& scope) -> std::shared_ptr<TaskListProvider> {
        TaskRepository* repository = scope.read(taskRepositoryProvider).get();
        // Follows the day, so the list starts over when the day changes. It has no hide-others
        // source, so others' completed tasks stay in it.
        return std::make_shared<TaskListValue>([repository](const QDateTime& today) { return repository->watchCompletedOn(today); },
                                               scope.read(taskCalendarDayProvider), nullptr);
    }};

AsyncValue<QMap<QDate, int>> dueDateCountsProvider(ProviderScope& scope)
{
    // A std::exception from the query becomes an error value carrying its message; an exception of
    // another type still reaches the caller.
    try {
        return AsyncValue<QMap<QDate, int>>::data(scope.read(taskRepositoryProvider)->dueDateCounts());
    } catch (const std::exception& error) {
        return AsyncValue<QMap<QDate, int>>::error(QString::fromUtf8(error.what()));
    }
}

const FamilyProvider<QString, TaskListProvider> filteredTasksProvider{
    "filteredTasksProvider", [](ProviderScope& scope, const QString& text) -> std::shared_ptr<TaskListProvider> {
        // Parsed once for each filter text; the tests made below carry copies of the result.
        const FilterQuery query = FilterQueryParser().parse(text);
        // Makes the test applied to tasks. The user and the date are read once per prepared test,
        // not per task, so one test judges each task by the same values. The test holds the index
        // by reference and must not be used after the index is gone.
        auto prepare = [query](const VisibleTaskIndex& index) -> IndexedTaskList::Test {
            const std::optional<QString> userId = tryBestEffortSync(currentUserId).value_or(std::nullopt);
            const QDate today = QDate::currentDate();
            return [query, userId, today, &index](const IndexedTask& indexed) {
                // Labels and the project are looked up only for a condition on them.
                const TaskEntry& task = indexed.task();
                // A query with no label condition passes an empty list, and one with no project
                // condition passes nullopt, which saves a lookup for each task tested.
                return FilterEvaluator().matches(query, task, userId,
                                                 query.label ? index.labelNamesOf(task.id) : QStringList(),
                                                 query.project ? index.projectNameOf(task.projectId) : std::nullopt, today);
            };
        };
        return std::make_shared<IndexedTaskList>(visibleTaskIndexProvider.watch(scope), prepare);
    }};

const FamilyProvider<QString, TaskListProvider> labelTasksProvider{
    "labelTasksProvider", [](ProviderScope& scope, const QString& labelId) -> std::shared_ptr<TaskListProvider> {
        // The label id is captured by copy, because the query is opened after the reference given
        // to this provider may have ended.
        return plainList(scope, [labelId](TaskRepository& repository) { return repository.watchLabelTasks(labelId); });
    }};

const FamilyProvider<QString, LiveValue<QList<LabelEntry>>> taskLabelsProvider{
    "taskLabelsProvider", [](ProviderScope& scope, const QString& taskId) {
        return passThrough(scope.read(taskRepositoryProvider)->watchTaskLabels(taskId));
    }};

const FamilyProvider<QString, LiveValue<std::optional<TaskEntry>>> taskByIdProvider{
    "taskByIdProvider", [](ProviderScope& scope, const QString& taskId) {
        return passThrough(scope.read(taskRepositoryProvider)->watchTask(taskId));
    }};

} // namespace korvane
