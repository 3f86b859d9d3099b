/*
 * Gathers what a task screen reads besides its task lists and turns many change signals into one
 * request to build the rows again. Every watched value reaches the same NextTurnCall, which emits
 * changed(); the screen then reads the getters afresh, and nothing is cached here between two
 * reads. A list given to followRows() first offers its change to the screen and asks for a rebuild
 * only when that is refused.
 */
#include "features/task_views/presentation/task_screen_sources.h"

#include "database/live_query.h"
#include "features/display/application/display_providers.h"
#include "features/tasks/presentation/task_row_details.h"
#include "shared/providers/live_value.h"

#include "shared/util/next_turn_call.h"

namespace korvane {

// Owns the watched values: the connections made below do not keep their senders alive, so a value
// not held here could go away and its changes with it.
struct TaskScreenSources::Held
{
    std::shared_ptr<LiveValue<DisplayOptions>> options;
    // The facts rows show (projects, labels, subtask counts, members): the window's one set.
    std::shared_ptr<TaskRowDetails> details;
    std::vector<std::shared_ptr<QObject>> followed;
};

TaskScreenSources::TaskScreenSources(ProviderScope& scope, const QString& displayKey, QObject* parent)
    : QObject(parent)
    , m_held(std::make_shared<Held>())
    , m_changed(new NextTurnCall([this] { Q_EMIT changed(); }, this))
{
    m_held->options = displayOptionsProvider.watch(scope, displayKey);
    m_held->details = taskRowDetails(scope);
    connect(m_held->options.get(), &LiveValueBase::changed, m_changed, &NextTurnCall::request);
    connect(m_held->details.get(), &TaskRowDetails::changed, m_changed, &NextTurnCall::request);
}

std::optional<TaskTileAssignee> TaskScreenSources::assigneeOf(const TaskEntry& task) const
{
    return m_held->details->assigneeOf(task.projectId, task.assigneeUserId);
}

void TaskScreenSources::follow(std::shared_ptr<LiveValueBase> value)
{
    // Connected before the move, which leaves `value` empty.
    connect(value.get(), &LiveValueBase::changed, m_changed, &NextTurnCall::request);
    m_held->followed.push_back(std::move(value));
}

// A change is settled at once only when no rebuild is pending, the value can tell its last change,
// and inPlace returns true. The pending check comes first: rows that already lag behind the lists
// must not be edited by positions taken from the newer list.
void TaskScreenSources::followRows(std::shared_ptr<LiveValue<QList<TaskEntry>>> value,
                                   std::function<bool(const TaskListChange&)> inPlace)
{
    // Null when the value does not report row changes; each change of such a list then asks for a
    // rebuild.
    auto* source = dynamic_cast<const TaskListChangeSource*>(value.get());
    connect(value.get(), &LiveValueBase::changed, m_changed, [this, source, inPlace = std::move(inPlace)] {
        // Rows about to be built afresh, or a change the screen cannot place, wait for the rebuild.
        if (m_changed->isPending() || !source || !inPlace(source->lastChange()))
            m_changed->request();
    });
    m_held->followed.push_back(std::move(value));
}

void TaskScreenSources::follow(std::shared_ptr<LiveQueryBase> value)
{
    connect(value.get(), &LiveQueryBase::changed, m_changed, &NextTurnCall::request);
    m_held->followed.push_back(std::move(value));
}

bool TaskScreenSources::isReady() const
{
    return !m_held->options->value().isLoading() && m_held->details->isReady();
}

bool TaskScreenSources::hasDisplayOptions() const
{
    return !m_held->options->value().isLoading();
}

DisplayOptions TaskScreenSources::displayOptions() const
{
    const auto& value = m_held->options->value();
    return value.hasData() ? value.value() : DisplayOptions();
}

QList<ProjectEntry> TaskScreenSources::projects() const
{
    return m_held->details->projects();
}

TaskLabelNames TaskScreenSources::labelNames() const
{
    return m_held->details->labelNames();
}

QHash<QString, CheckItemCounts> TaskScreenSources::checkCounts() const
{
    return m_held->details->checkCounts();
}

std::optional<QString> TaskScreenSources::projectNameOf(const std::optional<QString>& projectId) const
{
    return m_held->details->projectNameOf(projectId);
}

ProjectNaming TaskScreenSources::projectNaming() const
{
    // Copied into the returned function, which can therefore outlive this object but does not see
    // projects renamed after this call.
    QHash<QString, QString> names;
    for (const ProjectEntry& project : projects())
        names.insert(project.id, project.name);
    return [names](const std::optional<QString>& id) {
        return id && names.contains(*id) ? names.value(*id) : QStringLiteral("Входящие");
    };
}

TaskRowContext TaskScreenSources::rowContext(const TaskLabelNames& labels) const
{
    TaskRowContext context;
    context.labelNames = labels;
    context.checkCounts = checkCounts();
    // These two look up the sources when called, through `this`, so the context must not outlive
    // them. The labels and subtask counts above are taken once, now.
    context.projectName = [this](const std::optional<QString>& id) { return projectNameOf(id); };
    context.assignee = [this](const TaskEntry& task) { return assigneeOf(task); };
    return context;
}

} // namespace korvane
