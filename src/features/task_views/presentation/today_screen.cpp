/*
 * Shows the day's page out of overdue, today's and completed tasks plus subtasks. A change of the
 * overdue or today's list goes first to followInPlace(), which edits the rows shown; what it
 * refuses comes back a turn later as rebuild(), which chooses the page's content from the start.
 * m_rowsFollowLists links the two: rebuild() clears it and sets it again only when the rows stand
 * in the order of the lists. Widget requests are taken in a turn of their own and end in the
 * reschedule sheet or the quick add.
 */
#include "features/task_views/presentation/today_screen.h"

#include "features/display/domain/display_filters.h"
#include "features/display/domain/display_pipeline.h"
#include "features/widgets_bridge/application/widget_quick_add_request.h"
#include "features/widgets_bridge/application/widget_request_providers.h"
#include "features/widgets_bridge/application/widget_reschedule_request.h"
#include "features/tasks/application/task_actions.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/settings/application/settings_providers.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/presentation/reschedule_sheet.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_screen_rows.h"
#include "features/tasks/presentation/task_row_stretches.h"
#include "features/task_views/presentation/task_screen_sources.h"
#include "shared/util/local_date_time.h"
#include "shared/widgets/app_snack.h"

#include <QPointer>
#include <QTimer>

namespace korvane {

namespace {

// Empty for a null pointer (m_completed before it is followed), while loading and after an error
// alike, so callers that must tell these apart check the value's state themselves.
QList<TaskEntry> dataOr(const std::shared_ptr<LiveValue<QList<TaskEntry>>>& value)
{
    return value && value->value().hasData() ? value->value().value() : QList<TaskEntry>();
}

} // namespace

// The environment parameter is moved into the base first, so everything after it asks
// this->environment(): the bare name would be the emptied parameter.
TodayScreen::TodayScreen(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent)
    : TaskPage(std::move(environment), QStringLiteral("Сегодня"), QStringLiteral("today"), true, parent)
    , m_sources(new TaskScreenSources(*this->environment().scope, QStringLiteral("today"), this))
    , m_today(this->environment().scope->read(todayTasksProvider))
    , m_overdue(this->environment().scope->read(overdueTasksProvider))
    , m_subtasks(this->environment().scope->read(todaySubtasksProvider))
    , m_overdueAhead(this->environment().scope->read(overdueFirstScreenfulProvider))
{
    setObjectName(QStringLiteral("todayScreen"));
    for (const auto& value : {m_today, m_overdue}) {
        // The plain pointer is enough, as the screen's members and the sources both hold the
        // value. It tells followInPlace() which of the two lists has changed.
        m_sources->followRows(value, [this, tasks = value.get()](const TaskListChange& change) {
            return followInPlace(*tasks, change);
        });
    }
    m_sources->follow(std::static_pointer_cast<LiveValueBase>(m_subtasks));
    connect(m_sources, &TaskScreenSources::changed, this, &TodayScreen::rebuild);
    // The read-ahead tasks matter only until the overdue list itself has data, which is what the
    // condition asks.
    rebuildWhileLoading(
        m_overdueAhead.get(), [this] { return !m_overdue->value().hasData(); }, [this] { rebuild(); });
    connect(list(), &TaskListView::headerActionTriggered, this, &TodayScreen::onHeaderAction);
    list()->setAddPreset(QuickAddPreset{QDate::currentDate(), std::nullopt, std::nullopt, std::nullopt});
    auto* scope = this->environment().scope;
    connect(scope->read(widgetRescheduleRequestProvider).get(), &WidgetRescheduleRequest::changed, this,
            &TodayScreen::takeWidgetRequests);
    connect(scope->read(widgetQuickAddRequestProvider).get(), &WidgetQuickAddRequest::changed, this,
            &TodayScreen::takeWidgetRequests);
    rebuild();
    // A request made before this screen existed sent its signal with nobody connected, so it is
    // looked for once by hand.
    takeWidgetRequests();
}

// Called by each rebuild that shows completed tasks, hence the guard against connecting twice.
// Once followed, the list stays followed even if the option is turned off; its changes then count
// as handled, since none of its rows are shown.
void TodayScreen::followCompleted()
{
    if (m_completed)
        return;
    m_completed = environment().scope->read(completedTodayProvider);
    // Not shown while the options hide completed tasks.
    m_sources->followRows(m_completed, [this](const TaskListChange&) { return !m_sources->displayOptions().showCompleted; });
}

// The m_handling flags cover the time between seeing a request and its timer: two changed()
// signals in that gap start one timer, not two.
void TodayScreen::takeWidgetRequests()
{
    auto* scope = environment().scope;
    const auto reschedule = scope->read(widgetRescheduleRequestProvider);
    const auto quickAdd = scope->read(widgetQuickAddRequestProvider);
    QPointer<TodayScreen> self(this);
    if (reschedule->isPending() && !m_handlingReschedule) {
        m_handlingReschedule = true;
        // After the frame, so several updates before it run the request once.
        QTimer::singleShot(0, this, [self, reschedule] {
            if (!self)
                return;
            // Cleared before the request is carried out, so that one arriving from here on gets a
            // timer of its own.
            self->m_handlingReschedule = false;
            reschedule->consume();
            // The whole overdue list, without the display filters; none: nothing opens.
            const auto& overdue = self->m_overdue->value();
            if (overdue.hasData() && !overdue.value().isEmpty())
                self->rescheduleOverdue(overdue.value());
        });
    }
    if (quickAdd->isPending() && !m_handlingQuickAdd) {
        m_handlingQuickAdd = true;
        // Read before consume(), so the date does not depend on what a consumed request still
        // holds.
        const std::optional<QDate> due = quickAdd->due();
        QTimer::singleShot(0, this, [self, quickAdd, due] {
            if (!self)
                return;
            self->m_handlingQuickAdd = false;
            quickAdd->consume();
            openQuickAddFrom(self->list(), QuickAddPreset{due, std::nullopt, std::nullopt, std::nullopt});
        });
    }
}

// Tries to make one list change on the rows shown; false leaves it to rebuild(). The sources ask
// only when no rebuild is pending, so the rows still match the list as it was before this change.
bool TodayScreen::followInPlace(const LiveValue<QList<TaskEntry>>& tasks, const TaskListChange& change)
{
    // An emptied list takes its header away, or the screen shows its empty state.
    if (!m_rowsFollowLists || !tasks.value().hasData() || tasks.value().value().isEmpty())
        return false;
    const TaskRowContext context = m_sources->rowContext(m_sources->labelNames());
    if (!list()->followTaskChange(change, [&context](const TaskEntry& task) { return context.rowFor(task); }))
        return false;
    // The header count is otherwise written by rebuild(), which an in-place change skips.
    showOpenCount();
    return true;
}

QList<TaskEntry> TodayScreen::shownOverdue() const
{
    const DisplayOptions options = m_sources->displayOptions();
    return applyDisplaySort(applyDisplayFilters(dataOr(m_overdue), options, m_sources->labelNames()), options);
}

// Counts the lists before the display filters: with 3 tasks for today and 2 overdue it says 5 even
// if a filter hides one. While either list loads, the status says so instead of giving a partial
// number.
void TodayScreen::showOpenCount()
{
    const bool loading = m_today->value().isLoading() || m_overdue->value().isLoading();
    const int openCount = int(dataOr(m_today).size() + dataOr(m_overdue).size());
    setStatus(loading ? QStringLiteral("Загрузка задач") : QStringLiteral("Открыто задач: ") + QString::number(openCount));
}

// The first case that fits decides the page: error, overdue tasks read ahead, loading, nothing to
// do, all filtered out, board, calendar, and last the plain or grouped list.
void TodayScreen::rebuild()
{
    // Cleared up front so that every early return below leaves it false, and later changes come
    // back here instead of editing rows that are not the plain list.
    m_rowsFollowLists = false;
    const QDate day = QDate::currentDate();
    const DisplayOptions options = m_sources->displayOptions();
    const TaskLabelNames labels = m_sources->labelNames();
    // Must come before m_completed is read below: the pointer is null until the first call.
    if (options.showCompleted)
        followCompleted();
    const QList<TaskEntry> overdue = dataOr(m_overdue);
    const QList<TaskEntry> today = dataOr(m_today);
    const QList<TaskEntry> completed = options.showCompleted ? dataOr(m_completed) : QList<TaskEntry>();
    const QList<CheckItemWithTask> subtasks = m_subtasks->value().hasData() ? m_subtasks->value().value() : QList<CheckItemWithTask>();
    const bool loading = m_today->value().isLoading() || m_overdue->value().isLoading();
    const int openCount = int(today.size() + overdue.size());
    showOpenCount();
    const QuickAddPreset preset{day, std::nullopt, std::nullopt, std::nullopt};

    // An error in one list hides the other's data too, so a partial day is not taken for the
    // whole.
    if (m_today->value().hasError() || m_overdue->value().hasError()) {
        showError();
        return;
    }
    // Tried before the loading case, which would otherwise win whenever today's list is empty or
    // still loading as well.
    if (!m_overdue->value().hasData() && showFirstScreenfulAhead(options, labels))
        return;
    // Loading takes the page only while there is nothing to show: with 4 of today's tasks read and
    // the overdue ones still on their way, those 4 are shown.
    if (loading && openCount == 0) {
        list()->setKeyboardOrder(QStringList());
        showLoading();
        return;
    }
    // Judged on the unfiltered lists, so "all done" is not said of tasks a filter hides. A single
    // open subtask is enough to keep the list.
    if (openCount == 0 && completed.isEmpty() && subtasks.isEmpty()) {
        list()->setRows({});
        list()->setKeyboardOrder(QStringList());
        showEmpty(QStringLiteral("На сегодня всё сделано"),
                  QStringLiteral("Свободный день. Если появится новое, добавьте задачу на сегодня."), preset);
        return;
    }
    const QList<TaskEntry> overdueShown = applyDisplaySort(applyDisplayFilters(overdue, options, labels), options);
    const QList<TaskEntry> todayShown = applyDisplaySort(applyDisplayFilters(today, options, labels), options);
    // Filtered but not sorted: completed tasks keep the order of their own list.
    const QList<TaskEntry> completedShown = applyDisplayFilters(completed, options, labels);
    // With 5 open tasks, all of them filtered out, and no subtasks, the page tells of the filter.
    // Subtasks are not filtered, so one of them leads on to the layouts.
    if (overdueShown.size() + todayShown.size() + completedShown.size() == 0 && subtasks.isEmpty()) {
        list()->setRows({});
        list()->setKeyboardOrder(QStringList());
        showFilteredOut();
        return;
    }
    const TaskRowContext context = m_sources->rowContext(labels);
    // Joined only where a layout needs one list: copying thousands of overdue tasks
    // on every change is what the plain list avoids.
    const auto allShown = [&] { return overdueShown + todayShown + completedShown; };
    if (options.layout == DisplayLayout::Board) {
        showBoard(applyBoardColumns(allShown(), options, labels, m_sources->projectNaming()), context);
        return;
    }
    if (options.layout == DisplayLayout::Calendar) {
        showCalendar(allShown(), context);
        return;
    }
    if (options.groupBy == DisplayGroupBy::None) {
        // The same order as the rows, overdue before today's; completed tasks are left out of it.
        QStringList order;
        order.reserve(overdueShown.size() + todayShown.size());
        for (const QList<TaskEntry>* tasks : std::initializer_list<const QList<TaskEntry>*>{&overdueShown, &todayShown}) {
            for (const TaskEntry& task : *tasks)
                order << task.id;
        }
        list()->setKeyboardOrder(order);
        showPlainRows(overdueShown, todayShown, completedShown, subtasks, context);
        // Only in manual order without filters does a position in a list match a position among
        // the rows. A sorted or filtered plain list leaves this false and is rebuilt on each
        // change.
        m_rowsFollowLists = options.isPlainManualList();
    } else {
        const QList<GroupedTasks> groups = applyDisplayGroup(allShown(), options, labels, m_sources->projectNaming());
        list()->setKeyboardOrder(std::nullopt);
        QList<TaskListRow> rows = groupedTaskRows(groups, true, context, false);
        // Room for exactly one more: appending to a full list would double it.
        rows.reserve(rows.size() + 1);
        rows << TaskListRow::addTask(day);
        list()->setRows(rows);
    }
    showList();
}

bool TodayScreen::showFirstScreenfulAhead(const DisplayOptions& options, const TaskLabelNames& labels)
{
    // One row or more for each task read ahead makes at least a screenful, so the resize() below
    // only cuts and does not pad with blank rows.
    static_assert(kFirstScreenfulTasks >= TaskListView::kFirstScreenfulRows);
    const auto& ahead = m_overdueAhead->value();
    // With fewer overdue tasks than this, today's would belong on the first screen too. The stored
    // options must have arrived, because until then `options` are the defaults and prove nothing
    // about the layout wanted.
    if (!ahead.hasData() || !ahead.value() || ahead.value()->size() < kFirstScreenfulTasks
        || !m_sources->hasDisplayOptions() || !options.isPlainManualList())
        return false;
    // Others' tasks may be left out of the overdue list: its first rows are not these.
    const auto& settings = environment().scope->read(appSettingsProvider)->value();
    // Settings still loading refuse as well: it is not yet known whether others' tasks are hidden.
    if (!settings.hasData() || settings.value().hideOthersTasks)
        return false;
    // The same first rows showPlainRows() gives the whole list: the header and the first overdue tasks.
    const QList<TaskEntry>& overdue = *ahead.value();
    QList<TaskListRow> rows = todayRows(overdue, {}, {}, {}, QDate::currentDate(), m_sources->rowContext(labels));
    rows.resize(TaskListView::kFirstScreenfulRows);
    QStringList order;
    // The header is a row but not a task, so the order is shorter than the screenful by that row.
    for (const TaskListRow& row : std::as_const(rows)) {
        if (row.kind == TaskListRow::Kind::Task)
            order << row.task.id;
    }
    list()->setKeyboardOrder(order);
    list()->setRows(rows);
    showList();
    // m_rowsFollowLists stays false: these rows are only the front of the list, and the next
    // change must rebuild.
    return true;
}

void TodayScreen::showPlainRows(const QList<TaskEntry>& overdueShown, const QList<TaskEntry>& todayShown,
                                const QList<TaskEntry>& completedShown, const QList<CheckItemWithTask>& subtasks,
                                const TaskRowContext& context)
{
    const QDate day = QDate::currentDate();
    constexpr qsizetype first = TaskListView::kFirstScreenfulRows;
    // While the overdue and today's tasks reach past the first screenful, it is made of
    // their first rows alone: the subtasks, the add row and the completed come after.
    if (overdueShown.size() + todayShown.size() <= first) {
        list()->setRows(todayRows(overdueShown, todayShown, completedShown, subtasks, day, context));
        return;
    }
    // The rest is made a stretch of rows a turn: all of 12,000 overdue rows at once
    // would hold the window over a frame.
    auto rest = std::make_shared<TaskRowStretches>(
        todayRowStretches(overdueShown, todayShown, completedShown, subtasks, day, context));
    // Each list gives at most a screenful of tasks, since either could fill it alone. Were the
    // screenful 20 rows, 5 overdue and 300 of today's would give 25 tasks and their headers, cut
    // to 20 rows. The stretches are shared with the callback because it is used after this method
    // has returned.
    list()->setRowsFromFirstScreenful(
        todayRows(overdueShown.mid(0, first), todayShown.mid(0, first), {}, {}, day, context).mid(0, first),
        [rest](qsizetype from, qsizetype count) { return rest->rows(from, count); });
}

// Acts on the overdue tasks as shown, so those hidden by a filter stay where they are; a widget's
// request takes the whole list instead. Action 0 moves them to today at once, with an undo;
// another action opens the sheet.
void TodayScreen::onHeaderAction(const QString& key, int action)
{
    if (key != QStringLiteral("overdue"))
        return;
    const QList<TaskEntry> overdue = shownOverdue();
    if (overdue.isEmpty())
        return;
    if (action == 0) {
        environment().actionsFor(this).rescheduleManyWithUndo(overdue, localDateTime(QDate::currentDate(), QTime(0, 0)),
                                                              QStringLiteral("Просроченные перенесены на сегодня"));
        return;
    }
    rescheduleOverdue(overdue);
}

void TodayScreen::rescheduleOverdue(const QList<TaskEntry>& tasks)
{
    if (tasks.isEmpty())
        return;
    RescheduleSheetOptions options;
    options.allowTime = false;
    options.title = QStringLiteral("Перенести просроченные");
    // The ids are fixed when the sheet opens: a task that becomes overdue while it is open is not
    // moved along.
    QStringList ids;
    for (const TaskEntry& task : tasks)
        ids << task.id;
    QPointer<TodayScreen> self(this);
    showRescheduleSheet(this, *environment().scope, options, [self, ids](std::optional<RescheduleResult> result) {
        // The answer may come after the screen is gone, or be empty when no date was chosen; both
        // change nothing.
        if (!self || !result)
            return;
        // Caught here because the callback has no caller that could report a failure to the user.
        try {
            self->environment().controller().rescheduleTasks(ids, result->date);
        } catch (const std::exception& error) {
            AppSnack::show(self, TaskActions::failureText(error));
        }
    });
}

} // namespace korvane
