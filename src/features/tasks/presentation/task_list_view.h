#pragma once

#include "database/daos/task_list_change.h"
#include "features/tasks/presentation/task_list_row.h"
#include "features/tasks/presentation/task_view_environment.h"

#include <QDate>
#include <QListView>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

class TaskKeyboardScope;
class TaskListAutoScroll;
class TaskListClick;
class TaskListDragStart;
class TaskListDrop;
class TaskListHighlight;
class TaskListInlineAdd;
class TaskListLeavingRows;
class TaskListModel;
class TaskListPress;
class TaskListScroller;
class TaskListSections;
class TaskListSwipe;
class TaskRowAnimations;
class TaskRowDelegate;
class TaskRowDetails;
class NextTurnCall;
struct DraggedTask;

// The reusable list of task rows. A screen makes one, feeds it rows built from its
// live providers and lets it do the rest:
//
//     auto* list = new TaskListView(environment, this);
//     connect(provider.get(), &LiveValueBase::changed, list, [=] { list->setRows(buildRows(...)); });
//
// Rows are painted by one delegate (no widget per task) and updated by key, so a
// write to one task repaints one row and the scroll position stays. A task row the
// screen gave no labels, subtask counts, project name or assignee gets them from the
// window's TaskRowDetails, so every list shows the same row. The view wires
// each task row to the window's task actions: the checkbox completes with undo, a
// click opens the task (or toggles it while a selection exists), hover sets the
// keyboard focus, a right click from 900 px opens the row menu, a drag from 700 px
// carries the task to any task drop target, a long press selects it, and below
// 700 px a swipe right completes and a swipe left asks what to do. The "Добавить
// задачу" rows open quick add with their preset. Each of those jobs is a part of
// its own (TaskListPress, TaskListClick, TaskListSwipe, TaskListDragStart,
// TaskListDrop, …); the view holds them and passes its events on.
class TaskListView : public QListView
{
    Q_OBJECT

public:
    explicit TaskListView(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent = nullptr);
    ~TaskListView() override;

    void setRows(QList<TaskListRow> rows);
    // Rows enough to fill the tallest window at the lowest row height.
    static constexpr int kFirstScreenfulRows = 80;
    // At most the rows added a turn below the first screenful; a list adds them
    // kFillRowsPerStep at a time while the turn has time left (TurnBudget), so that
    // each turn leaves the window its frame.
    static constexpr int kFillRowsPerTurn = 2500;
    static constexpr int kFillRowsPerStep = 500;
    // Rows measured a turn while the list lays out its rows (each wrapped title is
    // shaped, so a long list is measured over many turns).
    static constexpr int kRowsMeasuredPerTurn = 100;
    // Rows [from, from + count) of a whole list, fewer at its end.
    using RowStretch = std::function<QList<TaskListRow>(qsizetype from, qsizetype count)>;
    // A long list opening: `first` (its first rows, exactly as `rows` begins) shows at
    // once and the rest is made and added below them a stretch at a time on the next
    // turns, so the first frame does not wait for the rows it cannot show. A list that
    // shows more rows than `first` takes all its rows at once (none of them goes for a
    // turn); rows shown that are exactly `first` stay (read ahead of the list) and the
    // rest follows; a later setRows() or first screenful replaces what was due.
    void setRowsFromFirstScreenful(QList<TaskListRow> first, RowStretch rows);
    // The same for rows that replace all of a list's rows (a new search), while the
    // list shows its top, which the first screenful covers; scrolled further, all the
    // rows are taken at once.
    void replaceRowsFromFirstScreenful(QList<TaskListRow> first, RowStretch rows);
    // The rest of the rows are still due (setRowsFromFirstScreenful).
    bool isFilling() const;
    // Makes the change of one task of a live list whose tasks the rows show in manual
    // order (by sort order, ties as listed) in place: the task's row given anew when it
    // keeps its place, or taken out. False, with nothing changed, when the change is
    // not one such row (a new row, one that moves, one fading out, the end of a
    // group); the caller then hands over all rows. Several rows are followed when
    // each is given anew where it stands (a download editing them).
    bool followTaskChange(const TaskListChange& change, const std::function<TaskListRow(const TaskEntry&)>& rowFor);
    // Single rows edited in place by a screen that places its rows itself (the
    // upcoming feed), while no row of this view is fading out (canEditRows()). The rows
    // after an insert or a removal shift by one. Meant for lists keyed in their rows'
    // order: a keyboard order set apart only loses a removed task.
    bool canEditRows() const;
    void replaceRowAt(int row, const TaskListRow& next);
    void insertRowAt(int row, const TaskListRow& next);
    void removeRowAt(int row);
    // Rows added at the end (a long list shown a stretch at a time). With
    // `moreToCome`, the keyboard's order waits for the last stretch: handed over each
    // stretch, it would pass over every row shown each time.
    void appendRows(QList<TaskListRow> more, bool moreToCome = false);
    // Room for `count` rows in all before they are added a stretch at a time.
    void reserveRows(qsizetype count);
    // One task's row placed where the caller decided, as one insert, move, change or
    // removal: `from` the row it stands at now (none: not shown), `to` the row it
    // stands at afterwards (none: it leaves), `row` what it shows then. False, with
    // nothing changed, while a row fades out or the rest of the rows is still to come,
    // or when `from` is not the task's row.
    bool placeTaskRow(const QString& taskId, std::optional<int> from, std::optional<int> to,
                      const std::optional<TaskListRow>& row);
    // A header's count given anew, the rest of the row as it is.
    void setHeaderCount(int row, int count);
    // The keyboard order when it differs from the rows' order (none: the rows').
    void setKeyboardOrder(std::optional<QStringList> ids);
    TaskListModel& listModel() const { return *m_model; }
    TaskRowAnimations& rowAnimations() const { return *m_animations; }
    // A task this view completed and whose row is fading out of the list.
    bool isLeaving(const QString& taskId) const;
    TaskViewEnvironment& environment() const { return *m_environment; }
    // The section headers of a project's list (collapse, menu, reorder, task drops).
    TaskListSections& sections() const { return *m_sections; }

    // The preset of the add rows (their own day and section, if any, win).
    void setAddPreset(const QuickAddPreset& preset) { m_addPreset = preset; }
    // Rows inside a long-press drag source do not select on a long press.
    void setLongPressSelects(bool selects);
    // Below 900 px a 500 ms press starts dragging the task instead of selecting it
    // (the upcoming feed, whose days take the drop).
    void setLongPressDrags(bool drags);
    // The drag loop itself (tests stand in for the platform's).
    using DragRunner = std::function<Qt::DropAction(QWidget* source, const TaskEntry& task)>;
    void setDragRunner(DragRunner runner);
    // Day drop targets: `dayOfRow` gives the day a row belongs to (invalid: none);
    // an accepted drop calls `onDrop`.
    void setDayDrops(std::function<QDate(int row)> dayOfRow, std::function<void(const DraggedTask&, const QDate&)> onDrop);
    QDate dropHoverDay() const;
    // Lays every row out at its full height: the list then grows with its rows
    // instead of scrolling (for a list inside a page that scrolls).
    void setFitsContent(bool fits);
    // The list's timers (its rows below the view measured a batch at a time above all)
    // wait for a turn of the event loop with time left (TurnBudget) while nothing is
    // dragged or edited in it: a board's columns then measure their rows inside the
    // budget its fill and the live lists share, not each in an event on top of it.
    void setTimersWithinTurnBudget(bool within) { m_timersWithinTurnBudget = within; }

    bool isCompact() const;
    // The width rows are laid out at: the view less a scroll bar's room, whether the
    // bar shows or not, so a bar appearing never measures every row again.
    int rowLayoutWidth() const;
    // A row's rect at that width.
    QRect rowRect(const QModelIndex& index) const;
    bool isTouch() const;
    QString draggingTaskId() const;

    QSize sizeHint() const override;
    // Acts on an add row as a click would.
    void openAddRow(int row) { openAdd(row); }

Q_SIGNALS:
    void headerActionTriggered(const QString& headerKey, int action);
    void dayHeaderClicked(const QDate& day);
    // The scroll position changed, other than by scrollToRow.
    void userScrolled();
    // The user moved the list (wheel, the bar or its keys); comes before the move.
    void handScrolled();

public:
    // Brings a row to the top; animated when `animated` (used by the upcoming feed).
    void scrollToRow(int row, int durationMs);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;

private:
    friend class TaskRowDelegate;
    void onRowsChanged();
    void applyRows();
    // Adds the next rows of m_fill, as many as the turn has time for.
    void fillRest();
    void fillRestLater(RowStretch rows);
    void openAdd(int row);
    void fitHeight();
    // Several steps of followTaskChange(), each a row given anew where it stands.
    bool followRowEdits(const std::vector<TaskListRowChange>& steps,
                        const std::function<TaskListRow(const TaskEntry&)>& rowFor);
    // Before an edit in place: the model's rows become the latest ones.
    void takeRowsAsLatest();
    // The rows the list shows now, taken out of the model when it holds them.
    QList<TaskListRow>& latestRows();
    // One row as shown, its details (project, labels, counts) filled in.
    TaskListRow withDetails(const TaskListRow& row) const;
    QList<TaskListRow> withDetails(QList<TaskListRow> rows) const;
    void afterRowsEdited(bool structural);
    // The delete button's and the avatar's tooltips; a row has no other.
    void showRowToolTip(const QPoint& pos, const QPoint& globalPos);

    std::shared_ptr<TaskViewEnvironment> m_environment;
    TaskListModel* m_model;
    TaskRowDelegate* m_delegate;
    TaskKeyboardScope* m_scope;
    TaskRowAnimations* m_animations;
    std::shared_ptr<TaskRowDetails> m_details;
    std::optional<QStringList> m_keyboardOrder;
    QList<TaskListRow> m_latestRows;
    // The latest rows are the model's own (after a change made in place): kept once,
    // so that changing them never copies the whole list.
    bool m_latestInModel = false;
    // The rest of the rows, made and added below the first screenful on the next
    // turns; m_filledUpTo of them are shown.
    RowStretch m_fill;
    qsizetype m_filledUpTo = 0;
    NextTurnCall* m_fillCall;
    QuickAddPreset m_addPreset;
    bool m_fitsContent = false;
    bool m_timersWithinTurnBudget = false;

    std::unique_ptr<TaskListHighlight> m_highlight;
    std::unique_ptr<TaskListLeavingRows> m_leaving;
    std::unique_ptr<TaskListAutoScroll> m_autoScroll;
    std::unique_ptr<TaskListSwipe> m_swipe;
    std::unique_ptr<TaskListDragStart> m_dragStart;
    std::unique_ptr<TaskListDrop> m_drop;
    std::unique_ptr<TaskListClick> m_click;
    std::unique_ptr<TaskListPress> m_press;
    std::unique_ptr<TaskListInlineAdd> m_inlineAdd;
    std::unique_ptr<TaskListScroller> m_scroller;
    std::unique_ptr<TaskListSections> m_sections;
};

} // namespace korvane
