/*
 * Joins four live sources (projects, label names, check counts and project members) onto task
 * rows. A change in one of them drops both lookup indexes at once and requests a changed() for
 * later; the next projectNameOf or assigneeOf builds its index again. fill works out what the
 * sources now say for each task row, compares that with what the row holds and writes only the
 * differences. The bits it sets in filledDetails are its memory between calls: they tell a value
 * it wrote itself, which it may replace, from one the screen gave, which it must leave.
 */
#include "features/tasks/presentation/task_row_details.h"

#include "features/auth/application/current_user.h"
#include "features/labels/application/label_providers.h"
#include "features/members/domain/member_display_name.h"
#include "features/projects/application/project_providers.h"
#include "features/tasks/application/task_detail_providers.h"
#include "shared/providers/provider_scope.h"

#include "shared/util/next_turn_call.h"

namespace korvane {

namespace {

// Hands out a reference, not a copy, so the fallback has to be a static: a local empty value would
// be gone by the time the caller read it.
template<typename T>
const T& valueOr(const std::shared_ptr<LiveValue<T>>& source)
{
    static const T empty{};
    return source->value().hasData() ? source->value().value() : empty;
}

// The line break keeps the two ids apart. Joined directly, "a" with "bc" and "ab" with "c" would
// both give "abc" and share one entry.
QString memberKey(const QString& projectId, const QString& userId)
{
    return projectId + QLatin1Char('\n') + userId;
}

const Provider<std::shared_ptr<TaskRowDetails>> rowDetailsProvider{
    "taskRowDetails", [](ProviderScope& scope) { return std::make_shared<TaskRowDetails>(scope); }};

} // namespace

// The shared pointers keep the sources alive as long as this object. In the indexes, nullopt means
// "to be built", which differs from an empty hash: that one was built and found nothing, and is
// not built again for the next row.
struct TaskRowDetails::Sources
{
    std::shared_ptr<LiveValue<ProjectList>> projects;
    std::shared_ptr<LiveValue<TaskLabelNames>> labels;
    std::shared_ptr<LiveValue<QHash<QString, CheckItemCounts>>> counts;
    std::shared_ptr<LiveValue<QList<ProjectMemberRow>>> members;
    // Built when first asked for after their source changed: every row looks up.
    mutable std::optional<QHash<QString, QString>> projectNames;
    mutable std::optional<QHash<QString, TaskTileAssignee>> assignees;
};

TaskRowDetails::TaskRowDetails(ProviderScope& scope, QObject* parent)
    : QObject(parent)
    , m_sources(std::make_unique<Sources>())
    , m_changed(new NextTurnCall([this] { Q_EMIT changed(); }, this))
{
    m_sources->projects = scope.read(projectsProvider);
    m_sources->labels = scope.read(taskLabelNamesProvider);
    m_sources->counts = scope.read(taskCheckItemCountsProvider);
    m_sources->members = scope.read(allProjectMembersProvider);
    watch(m_sources->projects);
    watch(m_sources->labels);
    watch(m_sources->counts);
    watch(m_sources->members);
}

// Defaulted here and not in the header, because the unique_ptr can delete Sources only where the
// struct is complete.
TaskRowDetails::~TaskRowDetails() = default;

// The indexes go at once while the signal waits, so a lookup made between the two already answers
// from the new data. Any source drops both indexes, even one that neither is built from.
void TaskRowDetails::watch(const std::shared_ptr<LiveValueBase>& source)
{
    connect(source.get(), &LiveValueBase::changed, this, [this] {
        forgetIndexes();
        m_changed->request();
    });
}

void TaskRowDetails::forgetIndexes()
{
    m_sources->projectNames.reset();
    m_sources->assignees.reset();
}

// Neither fill nor the lookups ask this first. Rows can be filled while a source still loads, and
// a later fill adds what was missing.
bool TaskRowDetails::isReady() const
{
    return !m_sources->projects->value().isLoading() && !m_sources->labels->value().isLoading()
        && !m_sources->counts->value().isLoading() && !m_sources->members->value().isLoading();
}

QList<ProjectEntry> TaskRowDetails::projects() const
{
    return valueOr(m_sources->projects);
}

TaskLabelNames TaskRowDetails::labelNames() const
{
    return valueOr(m_sources->labels);
}

QHash<QString, CheckItemCounts> TaskRowDetails::checkCounts() const
{
    return valueOr(m_sources->counts);
}

// Walks the project list once per index and then answers each row by hash. The name is returned as
// a copy, so it outlives the index.
std::optional<QString> TaskRowDetails::projectNameOf(const std::optional<QString>& projectId) const
{
    if (!projectId)
        return std::nullopt;
    if (!m_sources->projectNames) {
        QHash<QString, QString> names;
        for (const ProjectEntry& project : valueOr(m_sources->projects))
            names.insert(project.id, project.name);
        m_sources->projectNames = std::move(names);
    }
    const auto name = m_sources->projectNames->constFind(*projectId);
    if (name == m_sources->projectNames->cend())
        return std::nullopt;
    return *name;
}

// Indexed by project and user together: someone who belongs to two projects has two entries, and
// an assignee is found only under the task's own project. The current user is read once per index,
// not per row.
std::optional<TaskTileAssignee> TaskRowDetails::assigneeOf(const std::optional<QString>& projectId,
                                                          const std::optional<QString>& assigneeUserId) const
{
    if (!projectId || !assigneeUserId)
        return std::nullopt;
    if (!m_sources->assignees) {
        QHash<QString, TaskTileAssignee> assignees;
        const std::optional<QString> me = currentUserId();
        for (const ProjectMemberRow& row : valueOr(m_sources->members)) {
            TaskTileAssignee assignee;
            assignee.userId = row.member.userId;
            assignee.displayName = memberDisplayName(row.profile, row.member.userId, me);
            assignee.avatarUrl = row.profile ? row.profile->avatarUrl : std::nullopt;
            assignees.insert(memberKey(row.member.projectId, row.member.userId), assignee);
        }
        m_sources->assignees = std::move(assignees);
    }
    const auto found = m_sources->assignees->constFind(memberKey(*projectId, *assigneeUserId));
    if (found == m_sources->assignees->cend())
        return std::nullopt;
    return *found;
}

bool TaskRowDetails::fill(QList<TaskListRow>& rows) const
{
    using Filled = TaskListRow::FilledDetail;
    const TaskLabelNames& labels = valueOr(m_sources->labels);
    const QHash<QString, CheckItemCounts>& counts = valueOr(m_sources->counts);
    // A detail is the screen's when the row came with one that was not filled here.
    const auto screens = [](const TaskListRow& row, Filled detail, bool given) {
        // A row that came with 5 subtasks and no CheckCounts bit keeps its 5. Had fill written
        // them, the bit would be set and the count would follow its source. An empty value counts
        // as not given, so it gets filled.
        return given && !(row.filledDetails & detail);
    };
    bool any = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TaskListRow& row = std::as_const(rows).at(i);
        if (row.kind != TaskListRow::Kind::Task)
            continue;
        const ListedTask& task = row.task;
        // A row that shows no project is treated as having its own name, which skips the lookup
        // and leaves projectName as it is.
        const bool ownName = !row.showsProject || screens(row, Filled::ProjectName, bool(row.projectName));
        const bool ownLabels = screens(row, Filled::Labels, !row.labelNames.isEmpty());
        const bool ownCount = screens(row, Filled::CheckCounts, row.checkTotal != 0);
        const bool ownAssignee = screens(row, Filled::Assignee, bool(row.assignee));
        const std::optional<QString> name = ownName ? row.projectName : projectNameOf(task.projectId());
        // The end iterator stands for "not looked up" as well as "not found", so the checks below
        // need only one test for both.
        const auto labelNames = ownLabels ? labels.cend() : labels.constFind(task.id);
        const QStringList& names = labelNames != labels.cend() ? *labelNames : row.labelNames;
        const bool hasLabels = !ownLabels && labelNames != labels.cend() && !labelNames->isEmpty();
        const auto count = ownCount ? counts.cend() : counts.constFind(task.id);
        // An entry with a total of 0 is treated like no entry at all.
        const bool hasCount = count != counts.cend() && count->total > 0;
        const std::optional<TaskTileAssignee> assignee = ownAssignee ? std::nullopt : assigneeOf(task.projectId(), task.assigneeUserId());
        const bool nameChanged = !ownName && name != row.projectName;
        const bool labelsChanged = !ownLabels && (hasLabels ? names != row.labelNames : !row.labelNames.isEmpty());
        // Without a count the row must stand at 0 of 0. One filled earlier with 2 of 5 whose entry
        // has since gone counts as changed and is cleared.
        const bool countChanged = !ownCount
            && (hasCount ? (count->done != row.checkDone || count->total != row.checkTotal)
                         : (row.checkDone != 0 || row.checkTotal != 0));
        // Presence is compared before value, since either side may have no assignee.
        const bool assigneeChanged = !ownAssignee && (assignee ? !row.assignee || *row.assignee != *assignee : bool(row.assignee));
        if (!nameChanged && !labelsChanged && !countChanged && !assigneeChanged)
            continue;
        // Only a row whose details changed is written, so a list filled already (or
        // whose screen filled every row) is not copied.
        TaskListRow& target = rows[i];
        const auto mark = [&target](Filled detail, bool filled) {
            // Clearing the bit along with the value returns the detail to "not given", so that a
            // value the screen sets later is taken as the screen's own. The cast is needed because
            // the bit operations yield an int.
            target.filledDetails = quint8(filled ? (target.filledDetails | detail) : (target.filledDetails & ~detail));
        };
        if (nameChanged) {
            target.projectName = name;
            mark(Filled::ProjectName, bool(name));
        }
        if (labelsChanged) {
            // names may refer to the row's own list, but with hasLabels it refers to the source's,
            // and it is read only then.
            target.labelNames = hasLabels ? names : QStringList();
            mark(Filled::Labels, hasLabels);
        }
        if (countChanged) {
            target.checkDone = hasCount ? count->done : 0;
            target.checkTotal = hasCount ? count->total : 0;
            mark(Filled::CheckCounts, hasCount);
        }
        if (assigneeChanged) {
            target.setAssignee(assignee);
            mark(Filled::Assignee, bool(assignee));
        }
        any = true;
    }
    return any;
}

std::shared_ptr<TaskRowDetails> taskRowDetails(ProviderScope& scope)
{
    return scope.read(rowDetailsProvider);
}

} // namespace korvane
