#include "features/tasks/application/task_list_providers.h"

#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/auth/application/current_user.h"
#include "features/filters/domain/filter_evaluator.h"
#include "features/filters/domain/filter_query_parser.h"
#include "features/settings/application/settings_providers.h"
#include "features/tasks/application/indexed_task_list.h"
#include "features/tasks/application/task_calendar_day.h"
#include "features/tasks/application/task_list_value.h"
#include "features/tasks/application/visible_task_index.h"
#include "features/tasks/domain/timed_first_order.h"
#include "shared/providers/database_providers.h"
#include "shared/util/best_effort.h"

namespace korvane {

namespace {

class HideOthersValue : public LiveValue<bool>
{
public:
    explicit HideOthersValue(std::shared_ptr<LiveQuery<AppSettings>> settings)
        : m_settings(std::move(settings))
    {
        connect(m_settings.get(), &LiveQueryBase::changed, this, &HideOthersValue::update);
        update();
    }

private:
    void update()
    {
        const bool hide = m_settings->value().hasData() && m_settings->value().value().hideOthersTasks;
        if (!value().hasData() || value().value() != hide)
            setValue(AsyncValue<bool>::data(hide));
    }

    std::shared_ptr<LiveQuery<AppSettings>> m_settings;
};

// A query that always fails, for a list that cannot be asked for.
LiveTaskList failingQuery(KorvaneDatabase& db, const QString& reason)
{
    return db.watch<QList<TaskEntry>>({}, [reason]() -> QList<TaskEntry> { throw std::invalid_argument(reason.toStdString()); });
}

std::shared_ptr<TaskListProvider> scopeList(ProviderScope& scope, const TaskListQuery& query, bool withCompleted)
{
    KorvaneDatabase* db = scope.read(databaseProvider);
    TaskDao* dao = &db->taskDao();
    const auto hideOthers = scope.read(hideOthersTasksProvider);
    const auto day = scope.read(taskCalendarDayProvider);
    switch (query.scope) {
    case TaskListScope::Inbox:
        return std::make_shared<TaskListValue>([dao, withCompleted](const QDateTime&) { return dao->watchInbox(withCompleted); },
                                               nullptr, hideOthers);
    case TaskListScope::Today:
        return std::make_shared<TaskListValue>([dao](const QDateTime& today) { return dao->watchToday(today, true); }, day,
                                               hideOthers, &sortTimedFirst);
    case TaskListScope::Upcoming:
        return std::make_shared<TaskListValue>([dao](const QDateTime& today) { return dao->watchUpcoming(today); }, day,
                                               hideOthers);
    case TaskListScope::Project:
        return std::make_shared<TaskListValue>(
            [db, dao, projectId = query.projectId, withCompleted](const QDateTime&) {
                return projectId ? dao->watchProject(*projectId, withCompleted)
                                 : failingQuery(*db, QStringLiteral("a project list needs a project id"));
            },
            nullptr, nullptr);
    case TaskListScope::All:
        return std::make_shared<TaskListValue>([dao, withCompleted](const QDateTime&) { return dao->watchAllOpen(withCompleted); },
                                               nullptr, nullptr);
    }
    return nullptr;
}

template<typename T>
std::shared_ptr<LiveValue<T>> passThrough(std::shared_ptr<LiveQuery<T>> query)
{
    return deriveLiveValue<T>(std::move(query), [](const T& value) { return value; });
}

} // namespace

const Provider<std::shared_ptr<TaskCalendarDay>> taskCalendarDayProvider{
    "taskCalendarDayProvider", [](ProviderScope&) { return std::make_shared<TaskCalendarDay>(); }};

const Provider<std::shared_ptr<LiveValue<bool>>> hideOthersTasksProvider{
    "hideOthersTasksProvider",
    [](ProviderScope& scope) -> std::shared_ptr<LiveValue<bool>> { return std::make_shared<HideOthersValue>(scope.read(appSettingsProvider)); }};

const SharedProvider<VisibleTaskIndex> visibleTaskIndexProvider{
    "visibleTaskIndexProvider", [](ProviderScope& scope) {
        return std::make_shared<VisibleTaskIndex>(*scope.read(databaseProvider), scope.read(taskCalendarDayProvider).get());
    }};

const FamilyProvider<TaskListQuery, TaskListProvider> taskListProvider{
    "taskListProvider", [](ProviderScope& scope, const TaskListQuery& query) { return scopeList(scope, query, false); }};

const FamilyProvider<TaskListQuery, TaskListProvider> taskListWithCompletedProvider{
    "taskListWithCompletedProvider", [](ProviderScope& scope, const TaskListQuery& query) { return scopeList(scope, query, true); }};

const Provider<std::shared_ptr<TaskListProvider>> todayTasksProvider{
    "todayTasksProvider", [](ProviderScope& scope) { return scopeList(scope, {TaskListScope::Today, {}}, false); }};

const Provider<std::shared_ptr<TaskListProvider>> upcomingTasksProvider{
    "upcomingTasksProvider", [](ProviderScope& scope) { return scopeList(scope, {TaskListScope::Upcoming, {}}, false); }};

const Provider<std::shared_ptr<TaskListProvider>> inboxTasksProvider{
    "inboxTasksProvider", [](ProviderScope& scope) { return scopeList(scope, {TaskListScope::Inbox, {}}, false); }};

const Provider<std::shared_ptr<TaskListProvider>> overdueTasksProvider{
    "overdueTasksProvider", [](ProviderScope& scope) -> std::shared_ptr<TaskListProvider> {
        TaskDao* dao = &scope.read(databaseProvider)->taskDao();
        return std::make_shared<TaskListValue>([dao](const QDateTime& today) { return dao->watchOverdue(today, true); },
                                               scope.read(taskCalendarDayProvider), scope.read(hideOthersTasksProvider));
    }};

const Provider<std::shared_ptr<TaskListProvider>> assignedToMeProvider{
    "assignedToMeProvider", [](ProviderScope& scope) -> std::shared_ptr<TaskListProvider> {
        const std::optional<QString> userId = tryBestEffortSync(currentUserId).value_or(std::nullopt);
        if (!userId) {
            auto empty = std::make_shared<TaskListProvider>();
            empty->setValue(AsyncValue<QList<TaskEntry>>::data({}));
            return empty;
        }
        TaskDao* dao = &scope.read(databaseProvider)->taskDao();
        return std::make_shared<TaskListValue>([dao, id = *userId](const QDateTime&) { return dao->watchAssignedTo(id); },
                                               nullptr, nullptr);
    }};

const Provider<std::shared_ptr<TaskListProvider>> archivedTasksProvider{
    "archivedTasksProvider", [](ProviderScope& scope) -> std::shared_ptr<TaskListProvider> {
        TaskDao* dao = &scope.read(databaseProvider)->taskDao();
        return std::make_shared<TaskListValue>([dao](const QDateTime&) { return dao->watchArchived(); }, nullptr, nullptr);
    }};

const Provider<std::shared_ptr<TaskListProvider>> completedTodayProvider{
    "completedTodayProvider", [](ProviderScope& scope) -> std::shared_ptr<TaskListProvider> {
        TaskDao* dao = &scope.read(databaseProvider)->taskDao();
        return std::make_shared<TaskListValue>([dao](const QDateTime& today) { return dao->watchCompletedOn(today); },
                                               scope.read(taskCalendarDayProvider), nullptr);
    }};

AsyncValue<QMap<QDateTime, int>> dueDateCountsProvider(ProviderScope& scope)
{
    try {
        QMap<QDateTime, int> counts;
        for (const QDateTime& due : scope.read(databaseProvider)->taskDao().openDueDates())
            ++counts[localDayOf(due)];
        return AsyncValue<QMap<QDateTime, int>>::data(counts);
    } catch (const std::exception& error) {
        return AsyncValue<QMap<QDateTime, int>>::error(QString::fromUtf8(error.what()));
    }
}

const FamilyProvider<QString, TaskListProvider> filteredTasksProvider{
    "filteredTasksProvider", [](ProviderScope& scope, const QString& text) -> std::shared_ptr<TaskListProvider> {
        const FilterQuery query = FilterQueryParser().parse(text);
        auto prepare = [query](const VisibleTaskIndex& index) -> IndexedTaskList::Test {
            const std::optional<QString> userId = tryBestEffortSync(currentUserId).value_or(std::nullopt);
            const QDate today = QDate::currentDate();
            return [query, userId, today, &index](const IndexedTask& indexed) {
                return FilterEvaluator().matches(query, indexed.task, userId, index.labelNamesOf(indexed.task.id),
                                                 index.projectNameOf(indexed.task.projectId), today);
            };
        };
        return std::make_shared<IndexedTaskList>(visibleTaskIndexProvider.watch(scope), prepare);
    }};

const FamilyProvider<QString, TaskListProvider> labelTasksProvider{
    "labelTasksProvider", [](ProviderScope& scope, const QString& labelId) -> std::shared_ptr<TaskListProvider> {
        TaskDao* dao = &scope.read(databaseProvider)->taskDao();
        return std::make_shared<TaskListValue>([dao, labelId](const QDateTime&) { return dao->watchByLabel(labelId); },
                                               nullptr, nullptr);
    }};

const FamilyProvider<QString, LiveValue<QList<LabelEntry>>> taskLabelsProvider{
    "taskLabelsProvider", [](ProviderScope& scope, const QString& taskId) {
        return passThrough(scope.read(databaseProvider)->taskDao().watchLabelsForTask(taskId));
    }};

const FamilyProvider<QString, LiveValue<std::optional<TaskEntry>>> taskByIdProvider{
    "taskByIdProvider", [](ProviderScope& scope, const QString& taskId) {
        return passThrough(scope.read(databaseProvider)->taskDao().watchById(taskId));
    }};

} // namespace korvane
