/*
 * Collects the data behind the palette's root list and turns it into commands.
 * CommandPaletteSources watches the selection, recent tasks, projects, labels, overdue tasks and
 * settings, plus a search once setQuery is given text, and joins their changes into one changed
 * signal. At its root the palette answers that signal by calling setQuery, snapshot and
 * buildRootCommands in this order, so the snapshot belongs to the current text. The snapshot
 * carries values rather than watches, with defaults where no data has arrived, so building
 * commands does not depend on anything having loaded.
 */
#include "features/command_palette/presentation/command_palette_sources.h"

#include "database/daos/label_dao.h"
#include "database/daos/project_dao.h"
#include "database/korvane_database.h"
#include "features/command_palette/application/recent_tasks.h"
#include "features/command_palette/presentation/command_registry.h"
#include "features/command_palette/presentation/task_action_commands.h"
#include "features/search/application/search_providers.h"
#include "features/settings/application/settings_providers.h"
#include "features/tasks/application/indexed_task_list.h"
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/application/visible_task_index.h"
#include "database/database_providers.h"
#include "shared/theme/app_colors.h"

namespace korvane {

namespace {

// A value without data gives the fallback, an empty T unless told otherwise, so the palette can
// open at once and fill in as changes arrive.
template<typename T>
T valueOr(const AsyncValue<T>& value, T fallback = {})
{
    return value.hasData() ? value.value() : fallback;
}

// The first tasks of the search, those of a build still under way included: the
// palette shows a few, found on the keystroke however many there are.
QList<TaskEntry> firstFound(const std::shared_ptr<LiveValue<QList<TaskEntry>>>& search, qsizetype count)
{
    // The cast gives null for a search of another kind, which then takes the second way. There mid
    // copes with a list shorter than count.
    if (const auto building = std::dynamic_pointer_cast<IndexedTaskList>(search); building && building->isBuilding())
        return building->tasksIn(0, count);
    return valueOr(search->value()).mid(0, count);
}

PaletteCommand selectionCommand(const PaletteSnapshot& snapshot, const PaletteHost& host)
{
    PaletteCommand command;
    command.id = QStringLiteral("bulk");
    command.title = QStringLiteral("Действия над выбранным (") + QString::number(snapshot.selectedIds.size())
        + QStringLiteral(")");
    command.subtitle = QStringLiteral("Массовое изменение задач");
    command.icon = AppIcon::Checklist;
    command.color = AppColors::accent();
    command.group = CommandGroup::Action;
    command.keywords = {QStringLiteral("bulk"), QStringLiteral("массовое"), QStringLiteral("выбранные"),
                        QStringLiteral("selection")};
    command.subpage = buildBulkActionsPage(host, snapshot.projects, snapshot.selectedIds);
    return command;
}

// Makes one root row that leads to a page of recent tasks, where each row leads on to the actions
// for its task.
PaletteCommand recentCommand(const PaletteSnapshot& snapshot, const PaletteHost& host)
{
    QList<PaletteCommand> rows;
    for (const TaskEntry& task : snapshot.recentTasks) {
        PaletteCommand row;
        row.id = QStringLiteral("recent:") + task.id;
        row.title = task.title;
        row.subtitle = QStringLiteral("Действия над задачей");
        row.icon = task.isCompleted ? AppIcon::CheckCircleOutline : AppIcon::CircleOutline;
        row.group = CommandGroup::Recent;
        row.subpage = buildTaskActionsPage(task, host, snapshot.currentUserId, snapshot.projects);
        rows.append(row);
    }
    PaletteCommand command;
    command.id = QStringLiteral("recent");
    command.title = QStringLiteral("Недавние задачи");
    command.subtitle = QStringLiteral("Быстрые действия над последними задачами");
    command.icon = AppIcon::History;
    command.group = CommandGroup::Action;
    command.keywords = {QStringLiteral("recent"), QStringLiteral("недавние"), QStringLiteral("последние")};
    // The build function holds the finished rows by value, so the page stays usable after the
    // snapshot is gone and can be filtered again on each keystroke.
    command.subpage = std::make_shared<const PaletteSubpage>(
        PaletteSubpage{QStringLiteral("Недавние задачи"), QStringLiteral("Выберите задачу…"), [rows] { return rows; }});
    return command;
}

// A row that opens `location` when chosen.
PaletteCommand openCommand(const QString& id, const QString& title, const QString& subtitle, AppIcon icon,
                           CommandGroup group, const QString& location, const PaletteHost& host)
{
    PaletteCommand row;
    row.id = id;
    row.title = title;
    row.subtitle = subtitle;
    row.icon = icon;
    row.group = group;
    // Copies the navigate function and the location, because run is called long after this
    // function has returned. Without a navigate function, choosing the row just closes the
    // palette.
    row.run = [navigate = host.navigate, location] {
        if (navigate)
            navigate(location);
    };
    return row;
}

} // namespace

// Builds the root list in a fixed order: bulk actions if tasks are selected, static and inbox
// commands, recent tasks, then projects, labels and found tasks. Rows that do not match are left
// out, and the rest are not ranked.
QList<PaletteCommand> buildRootCommands(const QString& query, const PaletteSnapshot& snapshot, const PaletteHost& host)
{
    const QString q = query.trimmed();
    QList<PaletteCommand> commands;
    if (!snapshot.selectedIds.isEmpty()) {
        PaletteCommand bulk = selectionCommand(snapshot, host);
        if (commandMatches(q, bulk))
            commands.append(bulk);
    }
    QList<PaletteCommand> fixed = buildStaticCommands(host, {snapshot.themeMode, snapshot.overdue});
    fixed.append(buildInboxNavigationCommands(host));
    for (const PaletteCommand& command : std::as_const(fixed)) {
        if (commandMatches(q, command))
            commands.append(command);
    }
    if (!snapshot.recentTasks.isEmpty()) {
        PaletteCommand recent = recentCommand(snapshot, host);
        if (commandMatches(q, recent))
            commands.append(recent);
    }
    // Without text the list ends here, so projects, labels and found tasks appear just for a
    // query.
    if (q.isEmpty())
        return commands;

    for (const ProjectEntry& project : snapshot.projects) {
        if (!fuzzyMatch(q, project.name))
            continue;
        // The prefix keeps row ids of different kinds apart, and the location uses the same
        // project id: p1 becomes the row project:p1 and opens /projects/p1.
        PaletteCommand row = openCommand(QStringLiteral("project:") + project.id, project.name,
                                         QStringLiteral("Открыть проект"), AppIcon::Dot, CommandGroup::Project,
                                         QStringLiteral("/projects/") + project.id, host);
        row.color = paletteProjectColor(project.color);
        commands.append(row);
    }
    for (const LabelEntry& label : snapshot.labels) {
        if (!fuzzyMatch(q, label.name))
            continue;
        commands.append(openCommand(QStringLiteral("label:") + label.id, label.name, QStringLiteral("Открыть метку"),
                                    AppIcon::Label, CommandGroup::Label, QStringLiteral("/labels/") + label.id, host));
    }
    // The search has already matched these tasks, so they are not tested against the text again.
    // If it found fewer than kPaletteTaskRows, its size is the limit.
    const int taskCount = std::min<int>(kPaletteTaskRows, snapshot.searchTasks.size());
    for (int i = 0; i < taskCount; ++i) {
        const TaskEntry& task = snapshot.searchTasks.at(i);
        PaletteCommand row;
        row.id = QStringLiteral("task:") + task.id;
        row.title = task.title;
        row.subtitle = QStringLiteral("Действия над задачей");
        row.icon = AppIcon::CircleOutline;
        row.group = CommandGroup::Task;
        row.subpage = buildTaskActionsPage(task, host, snapshot.currentUserId, snapshot.projects);
        commands.append(row);
    }
    return commands;
}

struct CommandPaletteSources::Watches
{
    std::shared_ptr<SelectedTaskIds> selection;
    std::shared_ptr<LiveValue<QStringList>> recentIds;
    // Keyed by task id and without an order of its own; snapshot takes the order from recentIds.
    QHash<QString, std::shared_ptr<LiveValue<std::optional<TaskEntry>>>> recentTasks;
    std::shared_ptr<LiveQuery<QList<ProjectEntry>>> projects;
    std::shared_ptr<LiveQuery<QList<LabelEntry>>> labels;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> search;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> overdue;
    std::shared_ptr<LiveQuery<AppSettings>> settings;
    // Held to keep the index in use between searches; none of its signals is connected.
    std::shared_ptr<VisibleTaskIndex> taskIndex;
};

CommandPaletteSources::CommandPaletteSources(ProviderScope& scope, std::function<std::optional<QString>()> currentUserId,
                                             QObject* parent)
    : QObject(parent)
    , m_scope(scope)
    , m_currentUserId(std::move(currentUserId))
    , m_watches(std::make_unique<Watches>())
{
    KorvaneDatabase& db = *scope.read(databaseProvider);
    m_watches->selection = scope.read(selectedTaskIdsProvider);
    m_watches->recentIds = scope.read(recentTaskIdsProvider);
    m_watches->projects = db.projectDao().watchActiveProjects();
    m_watches->labels = db.labelDao().watchLabels();
    m_watches->overdue = scope.read(overdueTasksProvider);
    m_watches->settings = scope.read(appSettingsProvider);
    // The index behind task search loads while the user starts typing, and stays.
    m_watches->taskIndex = visibleTaskIndexProvider.watch(scope);
    connect(m_watches->selection.get(), &SelectedTaskIds::changed, this, &CommandPaletteSources::changed);
    // The recent ids have a slot of their own because the watches on the single tasks must follow
    // them before changed is emitted.
    connect(m_watches->recentIds.get(), &LiveValueBase::changed, this, &CommandPaletteSources::onRecentIdsChanged);
    connect(m_watches->projects.get(), &LiveQueryBase::changed, this, &CommandPaletteSources::changed);
    connect(m_watches->labels.get(), &LiveQueryBase::changed, this, &CommandPaletteSources::changed);
    connect(m_watches->overdue.get(), &LiveValueBase::changed, this, &CommandPaletteSources::changed);
    connect(m_watches->settings.get(), &LiveQueryBase::changed, this, &CommandPaletteSources::changed);
    // Starts the watches for ids that are already loaded. The palette connects after construction,
    // so it does not see the changed signal emitted here.
    onRecentIdsChanged();
}

// Defaulted here, where Watches is a complete type, because deleting it through a unique_ptr needs
// the full definition.
CommandPaletteSources::~CommandPaletteSources() = default;

// Brings the watches on single tasks in line with the ids. When a, b becomes c, a, the watch on a
// is kept with its connection and loaded value, c gets a new one, and b is released when the map
// is replaced.
void CommandPaletteSources::onRecentIdsChanged()
{
    const QStringList ids = valueOr(m_watches->recentIds->value());
    QHash<QString, std::shared_ptr<LiveValue<std::optional<TaskEntry>>>> kept;
    for (const QString& id : ids) {
        auto member = m_watches->recentTasks.value(id);
        if (!member) {
            member = taskByIdProvider.watch(m_scope, id);
            connect(member.get(), &LiveValueBase::changed, this, &CommandPaletteSources::changed);
        }
        kept.insert(id, member);
    }
    m_watches->recentTasks = std::move(kept);
    Q_EMIT changed();
}

void CommandPaletteSources::setQuery(const QString& trimmedQuery)
{
    // The palette passes its text again on each root rebuild, so an unchanged query must not start
    // a new watch. The empty query counts as settled without a search, since it has none.
    if (trimmedQuery == m_query && (m_watches->search || trimmedQuery.isEmpty()))
        return;
    m_query = trimmedQuery;
    // The new results are watched before the old go, so the index they share stays.
    std::shared_ptr<LiveValue<QList<TaskEntry>>> next;
    if (!trimmedQuery.isEmpty())
        next = searchResultsProvider.watch(m_scope, SearchQuery{trimmedQuery, SearchCompletionFilter::Active});
    // The old search may still be held elsewhere; once disconnected, it cannot report changes for
    // text that is no longer in the field.
    if (m_watches->search)
        disconnect(m_watches->search.get(), nullptr, this, nullptr);
    m_watches->search = std::move(next);
    if (m_watches->search)
        connect(m_watches->search.get(), &LiveValueBase::changed, this, &CommandPaletteSources::changed);
}

PaletteSnapshot CommandPaletteSources::snapshot() const
{
    PaletteSnapshot snapshot;
    snapshot.selectedIds = m_watches->selection->ids();
    // Walking the ids gives the tasks their order. A task is left out while its watch has no data,
    // or when the loaded optional is empty.
    for (const QString& id : valueOr(m_watches->recentIds->value())) {
        const auto member = m_watches->recentTasks.value(id);
        if (member && member->value().hasData() && member->value().value())
            snapshot.recentTasks.append(*member->value().value());
    }
    snapshot.projects = valueOr(m_watches->projects->value());
    snapshot.labels = valueOr(m_watches->labels->value());
    if (m_watches->search)
        snapshot.searchTasks = firstFound(m_watches->search, kPaletteTaskRows);
    snapshot.overdue = valueOr(m_watches->overdue->value());
    // Until the settings have loaded, themeMode keeps the default it has in PaletteSnapshot.
    if (m_watches->settings->value().hasData())
        snapshot.themeMode = m_watches->settings->value().value().themeMode;
    // Asked anew for each snapshot, so a changed user is picked up at the next rebuild.
    if (m_currentUserId)
        snapshot.currentUserId = m_currentUserId();
    return snapshot;
}

} // namespace korvane
