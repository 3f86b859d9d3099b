/*
 * Supplies the controllers and live values behind a task's details: check items, comments,
 * conflicts and sections, along with the selection, the keyboard focus and the dated subtasks. The
 * live values start from DAO queries. Some are passed through as they come, comments are mapped to
 * the domain type, and the dated subtasks run through DayDerivedValue, which combines the rows
 * with the calendar day. The family providers open a query for the task or project id they are
 * given.
 */
#include "features/tasks/application/task_detail_providers.h"

#include "database/daos/check_item_dao.h"
#include "database/daos/comment_dao.h"
#include "database/daos/section_dao.h"
#include "database/daos/task_conflict_dao.h"
#include "database/korvane_database.h"
#include "features/activity/application/activity_log_repository_provider.h"
#include "features/mentions/application/mention_repository_provider.h"
#include "features/tasks/application/check_item_controller.h"
#include "features/tasks/application/comment_controller.h"
#include "features/tasks/application/section_controller.h"
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/subtask_lists.h"
#include "features/tasks/application/task_calendar_day.h"
#include "features/tasks/application/task_conflict_controller.h"
#include "features/tasks/application/task_keyboard_focus.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/application/task_write_hook.h"
#include "database/database_providers.h"

namespace korvane {

namespace {

// Follows a query and the calendar day: `transform` sees the query's rows and the day.
template<typename T, typename S>
class DayDerivedValue : public LiveValue<T>
{
public:
    using Transform = std::function<T(const S&, const QDateTime&)>;

    // Both inputs are connected before the first update(), which sets a value at once rather than
    // at the next signal. The shared pointers keep the query and the day alive as long as this
    // value needs them.
    DayDerivedValue(std::shared_ptr<LiveQuery<S>> source, std::shared_ptr<TaskCalendarDay> day, Transform transform)
        : m_source(std::move(source))
        , m_day(std::move(day))
        , m_transform(std::move(transform))
    {
        QObject::connect(m_source.get(), &LiveQueryBase::changed, this, [this] { update(); });
        QObject::connect(m_day.get(), &TaskCalendarDay::dayChanged, this, [this] { update(); });
        update();
    }

private:
    // Runs for new rows and for a new day alike; a new day transforms the rows the query already
    // holds, without opening it again. The `this->` is required because setValue() comes from a
    // base class that depends on T.
    void update()
    {
        // Read once, so that the whole result is computed against a single day.
        const QDateTime day = m_day->day();
        this->setValue(mapAsyncValue<T, S>(m_source->value(), [&](const S& rows) { return m_transform(rows, day); }));
    }

    std::shared_ptr<LiveQuery<S>> m_source;
    std::shared_ptr<TaskCalendarDay> m_day;
    Transform m_transform;
};

// The author's display name is shown, and the email stands in when there is none. A row without an
// author assigns neither name nor avatar, but the comment itself is still returned, so it does not
// vanish from the list.
TaskComment toTaskComment(const CommentWithAuthor& row)
{
    TaskComment comment{row.comment.id, row.comment.body, row.comment.createdAt, row.comment.userId, {}, {}};
    if (row.author) {
        comment.authorName = row.author->displayName ? row.author->displayName : row.author->email;
        comment.avatarUrl = row.author->avatarUrl;
    }
    return comment;
}

} // namespace

const Provider<std::shared_ptr<SelectedTaskIds>> selectedTaskIdsProvider{
    "selectedTaskIdsProvider", [](ProviderScope&) { return std::make_shared<SelectedTaskIds>(); }};

const Provider<std::shared_ptr<TaskKeyboardFocus>> taskKeyboardFocusProvider{
    "taskKeyboardFocusProvider", [](ProviderScope&) { return std::make_shared<TaskKeyboardFocus>(); }};

// Takes its hook from the provider the task controller uses too, so both controllers are given the
// same follow-up for their writes.
const Provider<std::shared_ptr<CheckItemController>> checkItemControllerProvider{
    "checkItemControllerProvider", [](ProviderScope& scope) {
        return std::make_shared<CheckItemController>(*scope.read(databaseProvider), scope.read(taskWriteHookProvider));
    }};

const FamilyProvider<QString, LiveValue<QList<TaskCheckItemEntry>>> taskCheckItemsProvider{
    "taskCheckItemsProvider",
    [](ProviderScope& scope, const QString& taskId) { return passThrough(scope.read(checkItemDaoProvider)->watchForTask(taskId)); }};

// One query covers the tasks together, keyed by task id, so a list can look up its rows without
// opening a query for each.
const Provider<std::shared_ptr<LiveValue<QHash<QString, CheckItemCounts>>>> taskCheckItemCountsProvider{
    "taskCheckItemCountsProvider", [](ProviderScope& scope) { return passThrough(scope.read(checkItemDaoProvider)->watchOpenCountsByTask()); }};

// The query itself knows nothing of the day: it delivers the open dated subtasks, and
// subtasksDueBy picks from them using the day passed in.
const Provider<std::shared_ptr<LiveValue<QList<CheckItemWithTask>>>> todaySubtasksProvider{
    "todaySubtasksProvider", [](ProviderScope& scope) -> std::shared_ptr<LiveValue<QList<CheckItemWithTask>>> {
        return std::make_shared<DayDerivedValue<QList<CheckItemWithTask>, QList<CheckItemWithTask>>>(
            scope.read(checkItemDaoProvider)->watchOpenDatedWithTask(), scope.read(taskCalendarDayProvider), &subtasksDueBy);
    }};

// Starts from the same kind of query as the list for today but groups the rows by day; the map
// keeps its days in ascending order. A subtask due today belongs to both lists, so adding their
// sizes would count it twice.
const Provider<std::shared_ptr<LiveValue<QMap<QDateTime, QList<CheckItemWithTask>>>>> upcomingSubtasksByDayProvider{
    "upcomingSubtasksByDayProvider",
    [](ProviderScope& scope) -> std::shared_ptr<LiveValue<QMap<QDateTime, QList<CheckItemWithTask>>>> {
        return std::make_shared<DayDerivedValue<QMap<QDateTime, QList<CheckItemWithTask>>, QList<CheckItemWithTask>>>(
            scope.read(checkItemDaoProvider)->watchOpenDatedWithTask(), scope.read(taskCalendarDayProvider),
            &subtasksByDayFrom);
    }};

const Provider<std::shared_ptr<CommentController>> commentControllerProvider{
    "commentControllerProvider", [](ProviderScope& scope) {
        return std::make_shared<CommentController>(*scope.read(databaseProvider), *scope.read(mentionRepositoryProvider),
                                                   *scope.read(activityLogRepositoryProvider));
    }};

// Maps the rows one to one and in the query's order, so any sorting has to happen in the DAO.
const FamilyProvider<QString, LiveValue<QList<TaskComment>>> taskCommentsProvider{
    "taskCommentsProvider", [](ProviderScope& scope, const QString& taskId) {
        return deriveLiveValue<QList<TaskComment>>(scope.read(commentDaoProvider)->watchForTask(taskId),
                                                   [](const QList<CommentWithAuthor>& rows) {
                                                       QList<TaskComment> comments;
                                                       for (const CommentWithAuthor& row : rows)
                                                           comments.append(toTaskComment(row));
                                                       return comments;
                                                   });
    }};

const Provider<std::shared_ptr<TaskConflictController>> taskConflictControllerProvider{
    "taskConflictControllerProvider",
    [](ProviderScope& scope) { return std::make_shared<TaskConflictController>(*scope.read(databaseProvider)); }};

// A task without a conflict gives a loaded value that holds nothing, which is different from a
// value still loading.
const FamilyProvider<QString, LiveValue<std::optional<TaskEditConflictEntry>>> taskConflictProvider{
    "taskConflictProvider",
    [](ProviderScope& scope, const QString& taskId) { return passThrough(scope.read(taskConflictDaoProvider)->watchForTask(taskId)); }};

const Provider<std::shared_ptr<SectionController>> sectionControllerProvider{
    "sectionControllerProvider", [](ProviderScope& scope) { return std::make_shared<SectionController>(*scope.read(sectionDaoProvider)); }};

// Keyed by project id, unlike the other families here, which take a task id.
const FamilyProvider<QString, LiveValue<QList<SectionEntry>>> sectionsForProjectProvider{
    "sectionsForProjectProvider",
    [](ProviderScope& scope, const QString& projectId) { return passThrough(scope.read(sectionDaoProvider)->watchByProject(projectId)); }};

} // namespace korvane
