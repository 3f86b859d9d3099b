#include "features/tasks/presentation/board_layout.h"

#include "features/tasks/application/task_keyboard_focus.h"
#include "features/tasks/domain/calendar_layout_rules.h"
#include "features/tasks/presentation/board_column.h"
#include "features/tasks/presentation/task_card_painter.h"
#include "features/tasks/presentation/task_keyboard_scope.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "shared/util/next_turn_call.h"
#include "shared/util/turn_budget.h"
#include "shared/widgets/retire_widget.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHash>
#include <QScrollBar>
#include <QWheelEvent>

namespace korvane {

namespace {

// A board of many columns (one a label, one a day) makes at once only the columns in
// view and the next one; the rest get their widgets a few a turn or when scrolled to.
constexpr qsizetype kColumnsBuiltPerTurn = 4;

} // namespace

BoardLayout::BoardLayout(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent)
    : QScrollArea(parent)
    , m_environment(std::move(environment))
    , m_strip(new QWidget(this))
    , m_scope(new TaskKeyboardScope(m_environment->keyboardFocus(), this))
{
    m_rowsPerFillTurn = TaskListView::kFillRowsPerTurn;
    m_fillCall = new NextTurnCall([this] { fillMore(); }, this);
    setObjectName(QStringLiteral("boardLayout"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_strip->setStyleSheet(QStringLiteral("background: transparent;"));
    setWidget(m_strip);
    viewport()->installEventFilter(this);
    m_row = new QHBoxLayout(m_strip);
    m_row->setContentsMargins(0, 0, 0, 12);
    m_row->setSpacing(kColumnSpacing);
    m_row->addStretch();
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildColumnsInView(); });
    // Built before the lists hear the keys moved, so that the new column's list takes them.
    connect(&m_environment->keyboardFocus(), &TaskKeyboardFocus::changed, this, [this] { buildColumnOfFocus(); });
}

void BoardLayout::setColumns(QList<GroupedTasks> columns, const TaskRowContext& context)
{
    if (columns.isEmpty())
        columns << GroupedTasks{QStringLiteral("Все"), {}};
    m_columns = std::move(columns);
    m_source = {};
    m_positions.clear();
    m_counts.clear();
    m_context = context;
    rebuild();
}

void BoardLayout::setColumns(const QList<TaskEntry>& tasks, const std::vector<GroupedPositions>& columns,
                             const TaskRowContext& context, QList<qsizetype> counts)
{
    if (columns.empty()) {
        setColumns(QList<GroupedTasks>(), context);
        return;
    }
    QList<GroupedTasks> titled;
    titled.reserve(qsizetype(columns.size()));
    m_positions.clear();
    m_positions.reserve(columns.size());
    for (const GroupedPositions& column : columns) {
        titled << GroupedTasks{column.title, {}};
        m_positions.push_back(column.positions);
    }
    m_columns = std::move(titled);
    m_source = tasks;
    m_counts = std::move(counts);
    m_context = context;
    rebuild();
}

qsizetype BoardLayout::tasksIn(qsizetype column) const
{
    return m_positions.empty() ? m_columns.at(column).tasks.size() : qsizetype(m_positions[column].size());
}

const TaskEntry& BoardLayout::taskAt(qsizetype column, qsizetype row) const
{
    return m_positions.empty() ? m_columns.at(column).tasks.at(row) : m_source.at(m_positions[column][row]);
}

namespace {

// A group's key: its title, and which of the groups with that title it is.
QStringList groupKeys(const QList<GroupedTasks>& columns)
{
    QStringList keys;
    QHash<QString, int> seen;
    for (const GroupedTasks& column : columns)
        keys << column.title + QChar(0x1f) + QString::number(seen[column.title]++);
    return keys;
}

} // namespace

int BoardLayout::windowWidth() const
{
    return window() ? window()->width() : width();
}

std::pair<qsizetype, qsizetype> BoardLayout::columnsInView() const
{
    const int step = std::max(1, boardColumnWidth(windowWidth()) + kColumnSpacing);
    const int scroll = horizontalScrollBar()->value();
    // The board's own width once its page has placed it (a page narrower than the
    // window shows fewer columns); the window's until then.
    const int shownWidth = testAttribute(Qt::WA_Resized) ? viewport()->width() : windowWidth();
    return {scroll / step, (scroll + shownWidth) / step};
}

int BoardLayout::batchSizeOf(qsizetype column, int scrolledBy) const
{
    // Every column measures a batch of its rows each turn: together they measure about
    // as many as one list, or a turn after the fill would measure several lists' worth
    // (a board by label has a column per label). The columns in view measure a first
    // screenful at the least, as do the ones scrolled down, so that their place is
    // kept; the others share one list's batch. A first batch laid out before the first
    // frame fills the column down to the end of its view, and measuring more would only
    // hold that frame.
    const int shared = std::max(1, TaskListView::kRowsMeasuredPerTurn / int(std::max<qsizetype>(1, m_columns.size())));
    const auto [first, last] = columnsInView();
    const bool inView = column >= first && column <= last;
    const int filling = (scrolledBy + windowHeight()) / TaskCardPainter::kLeastHeight + 1;
    return inView || scrolledBy > 0 ? std::max(filling, shared) : shared;
}

void BoardLayout::setBatchSizeOf(qsizetype column)
{
    QListView* list = m_boardColumns.at(column)->list();
    list->setBatchSize(batchSizeOf(column, list->verticalScrollBar()->value()));
}

int BoardLayout::windowHeight() const
{
    return window() ? window()->height() : height();
}

bool BoardLayout::hasUnbuiltColumns() const
{
    return m_boardColumns.contains(nullptr);
}

qsizetype BoardLayout::builtColumnCount() const
{
    return m_boardColumns.size() - m_boardColumns.count(nullptr);
}

void BoardLayout::rebuild()
{
    const int scroll = horizontalScrollBar()->value();
    const int windowWidth = this->windowWidth();
    const int width = boardColumnWidth(windowWidth);
    QHash<BoardColumn*, qsizetype> wasShown;
    for (qsizetype i = 0; i < m_boardColumns.size(); ++i) {
        if (m_boardColumns.at(i))
            wasShown.insert(m_boardColumns.at(i), m_shownRows.value(i));
    }
    matchColumns();
    QStringList ids;
    bool more = false;
    m_restToCome = false;
    m_shownRows.clear();
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const qsizetype tasks = tasksIn(i);
        BoardColumn* board = m_boardColumns.at(i);
        // A column shows its first cards at once, or as many rows as it showed, so
        // that one scrolled down stays where it is; the rest follows.
        const qsizetype shown = std::min(tasks, std::max(kFirstCards, wasShown.value(board)));
        for (qsizetype row = 0; row < shown; ++row)
            ids << taskAt(i, row).id;
        const qsizetype count = std::max(m_counts.value(i), tasks);
        m_restToCome = m_restToCome || count > tasks;
        m_shownRows << shown;
        more = more || shown < tasks;
        if (!board) {
            // A gap takes no spacing of its own: it holds the column's and the one after it.
            QSpacerItem* gap = m_row->itemAt(int(i))->spacerItem();
            gap->changeSize(width + kColumnSpacing, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
            continue;
        }
        QList<TaskListRow> rows;
        rows.reserve(shown);
        for (qsizetype row = 0; row < shown; ++row)
            rows << m_context.rowFor(taskAt(i, row));
        board->setFixedWidth(width);
        setBatchSizeOf(i);
        board->setContent(m_columns.at(i).title, rows, count);
    }
    m_row->invalidate();
    // The keyboard walks the rows shown, column by column, those of the columns not
    // built yet too; each stretch of the fill joins it at its column's place.
    m_scope->setTaskIds(ids);
    m_filling = more || hasUnbuiltColumns();
    if (m_filling)
        m_fillCall->request();
    releaseSourceOnceFilled();
    horizontalScrollBar()->setValue(scroll);
}

void BoardLayout::buildColumn(qsizetype index)
{
    QElapsedTimer clock;
    clock.start();
    auto* column = new BoardColumn(m_environment, this, m_strip);
    column->setFixedWidth(boardColumnWidth(windowWidth()));
    column->list()->setBatchSize(batchSizeOf(index, 0));
    const qsizetype shown = m_shownRows.value(index);
    QList<TaskListRow> rows;
    rows.reserve(shown);
    for (qsizetype row = 0; row < shown; ++row)
        rows << m_context.rowFor(taskAt(index, row));
    column->setContent(m_columns.at(index).title, rows, std::max(m_counts.value(index), tasksIn(index)));
    delete m_row->takeAt(int(index));
    m_row->insertWidget(int(index), column);
    column->show();
    m_boardColumns[index] = column;
    m_columnCostNs = (3 * m_columnCostNs + clock.nsecsElapsed()) / 4;
}

bool BoardLayout::hasTimeForAColumn() const
{
    // One dearer than half a turn still starts in a turn half left, or a slow machine
    // would never build one.
    return TurnBudget::hasTimeLeftFor(std::min(m_columnCostNs, TurnBudget::kMilliseconds * 1'000'000 / 2));
}

void BoardLayout::buildColumnsInView()
{
    if (!hasUnbuiltColumns())
        return;
    const auto [first, last] = columnsInView();
    for (qsizetype i = std::max<qsizetype>(0, first - 1); i <= last + 1 && i < m_boardColumns.size(); ++i) {
        if (!m_boardColumns.at(i))
            buildColumn(i);
    }
    releaseSourceOnceFilled();
}

void BoardLayout::buildColumnOfFocus()
{
    const std::optional<QString>& active = m_environment->keyboardFocus().state().activeTaskId;
    if (!active || !hasUnbuiltColumns())
        return;
    for (qsizetype i = 0; i < m_boardColumns.size(); ++i) {
        if (m_boardColumns.at(i))
            continue;
        for (qsizetype row = 0; row < m_shownRows.value(i); ++row) {
            if (taskAt(i, row).id == *active) {
                buildColumn(i);
                releaseSourceOnceFilled();
                return;
            }
        }
    }
}

void BoardLayout::fillMore()
{
    if (!m_filling)
        return;
    // A few columns out of view get their widgets a turn, from the left, each only while
    // the turn has a column's cost left: no one waits for them (one scrolled to or
    // reached by the keys is built at once), and one begun with a sliver of the turn
    // left would run it past its frame. A turn the fill leaves with time builds.
    qsizetype built = 0;
    for (qsizetype i = 0; i < m_boardColumns.size() && built < kColumnsBuiltPerTurn && hasTimeForAColumn(); ++i) {
        if (m_boardColumns.at(i))
            continue;
        buildColumn(i);
        ++built;
    }
    // A list's fill step at a time while the turn has time left (the live list's build
    // and the columns' layout share it), and at most m_rowsPerFillTurn rows a turn.
    qsizetype added = 0;
    qsizetype step = 0;
    do {
        step = fillStep(std::min<qsizetype>(TaskListView::kFillRowsPerStep, m_rowsPerFillTurn - added));
        added += step;
    } while (m_filling && step > 0 && added < m_rowsPerFillTurn && TurnBudget::hasTimeLeft());
    if (m_filling)
        m_fillCall->request();
}

qsizetype BoardLayout::fillStep(qsizetype budget)
{
    qsizetype added = 0;
    bool more = false;
    // Where the column's next rows stand in the keyboard's order.
    qsizetype keyboardPlace = 0;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const qsizetype tasks = tasksIn(i);
        qsizetype& shown = m_shownRows[i];
        keyboardPlace += shown;
        // Only the built columns fill: one built after its rows had come would make all
        // of them in one turn (thousands for the unlabelled column of a board by label).
        BoardColumn* board = m_boardColumns.at(i);
        const qsizetype count = board ? std::min(budget - added, tasks - shown) : 0;
        if (count > 0) {
            QList<TaskListRow> rows;
            QStringList ids;
            rows.reserve(count);
            ids.reserve(count);
            for (qsizetype row = shown; row < shown + count; ++row) {
                rows << m_context.rowFor(taskAt(i, row));
                ids << taskAt(i, row).id;
            }
            board->list()->appendRows(std::move(rows));
            m_scope->insertTaskIds(keyboardPlace, ids);
            keyboardPlace += count;
            shown += count;
            added += count;
        }
        more = more || shown < tasks;
    }
    m_filling = more || hasUnbuiltColumns();
    releaseSourceOnceFilled();
    return added;
}

void BoardLayout::releaseSourceOnceFilled()
{
    m_filling = m_filling || hasUnbuiltColumns();
    if (m_filling)
        return;
    // The rows hold their tasks now. Kept, a live list's own rows would be shared, and
    // its next edit in place would copy every one of them.
    m_source = {};
    m_positions.clear();
}

void BoardLayout::reportTaskIds()
{
    QStringList ids;
    for (const BoardColumn* column : std::as_const(m_boardColumns))
        ids << column->list()->listModel().taskIds();
    m_scope->setTaskIds(ids);
}

int BoardLayout::columnTitled(const QString& title) const
{
    int found = -1;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).title != title)
            continue;
        if (found >= 0)
            return -1;
        found = int(i);
    }
    return found;
}

bool BoardLayout::followTaskChange(const TaskListChange& change, const ColumnOf& columnOf, const ColumnOrder& before)
{
    if (change.everything || m_boardColumns.size() != m_columns.size() || isFilling())
        return false;
    // Whether a row came, went or moved on the board: a task staying in the list may
    // still leave its column (completed, filtered out) or change columns.
    bool moved = false;
    for (const TaskListRowChange& step : change.rows) {
        if (!followStep(step, columnOf, before, moved))
            return false;
    }
    if (moved)
        reportTaskIds();
    return true;
}

bool BoardLayout::followStep(const TaskListRowChange& step, const ColumnOf& columnOf, const ColumnOrder& before,
                             bool& moved)
{
    int oldColumn = -1;
    int oldRow = -1;
    for (qsizetype i = 0; i < m_boardColumns.size(); ++i) {
        const int row = m_boardColumns.at(i)->list()->listModel().indexOfTask(step.taskId);
        if (row < 0)
            continue;
        // A task that stood in several columns (by its labels) is laid out afresh.
        if (oldColumn >= 0)
            return false;
        oldColumn = int(i);
        oldRow = row;
    }
    std::optional<QString> title;
    if (step.row && !columnOf(*step.row, title))
        return false;
    const int newColumn = title ? columnTitled(*title) : -1;
    if (title && newColumn < 0)
        return false;
    if (oldColumn < 0 && newColumn < 0)
        return true;
    // A column that would be left empty goes with the next full layout.
    if (oldColumn >= 0 && oldColumn != newColumn && m_boardColumns.at(oldColumn)->list()->listModel().rowCount() <= 1)
        return false;
    std::optional<int> to;
    if (newColumn >= 0) {
        const QList<TaskListRow>& rows = m_boardColumns.at(newColumn)->list()->listModel().rows();
        const auto at = std::lower_bound(rows.cbegin(), rows.cend(), *step.row,
                                         [&](const TaskListRow& row, const TaskEntry& task) { return before(row.task.entry(), task); });
        const int place = int(at - rows.cbegin());
        to = newColumn == oldColumn && oldRow < place ? place - 1 : place;
    }
    moved = moved || oldColumn != newColumn || (to && *to != oldRow);
    const auto place = [&](int column, std::optional<int> from, std::optional<int> into) {
        BoardColumn* board = m_boardColumns.at(column);
        const std::optional<TaskListRow> row = into ? std::optional<TaskListRow>(m_context.rowFor(*step.row)) : std::nullopt;
        if (!board->list()->placeTaskRow(step.taskId, from, into, row))
            return false;
        board->showCount();
        return true;
    };
    if (oldColumn == newColumn)
        return place(newColumn, oldRow, to);
    if (oldColumn >= 0 && !place(oldColumn, oldRow, std::nullopt))
        return false;
    return newColumn < 0 || place(newColumn, std::nullopt, to);
}

void BoardLayout::matchColumns()
{
    const QStringList keys = groupKeys(m_columns);
    QHash<QString, BoardColumn*> previous;
    for (qsizetype i = 0; i < m_boardColumns.size(); ++i)
        previous.insert(m_columnKeys.at(i), m_boardColumns.at(i));
    QList<BoardColumn*> columns;
    columns.reserve(keys.size());
    const auto [first, last] = columnsInView();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        BoardColumn* column = previous.take(keys.at(i));
        const bool wanted = i >= first - 1 && i <= last + 1;
        // Made later, in its turn or when scrolled to; its place is kept meanwhile.
        columns << (column || !wanted ? column : new BoardColumn(m_environment, this, m_strip));
    }
    for (BoardColumn* gone : std::as_const(previous)) {
        if (!gone)
            continue;
        m_row->removeWidget(gone);
        // Out of sight at once; deleted later, and only once a drag of its rows has ended.
        retireWidget(gone);
    }
    m_boardColumns = columns;
    m_columnKeys = keys;
    placeColumns();
}

void BoardLayout::placeColumns()
{
    // Each column is its widget in the row, or a gap while it has none; the stretch last.
    bool inOrder = m_row->count() == int(m_boardColumns.size()) + 1;
    for (qsizetype i = 0; i < m_boardColumns.size() && inOrder; ++i) {
        QLayoutItem* item = m_row->itemAt(int(i));
        inOrder = m_boardColumns.at(i) ? item->widget() == m_boardColumns.at(i) : item->spacerItem() != nullptr;
    }
    if (inOrder)
        return;
    // Taking the items out leaves the widgets where they are, children of the strip.
    while (QLayoutItem* item = m_row->takeAt(0))
        delete item;
    for (BoardColumn* column : std::as_const(m_boardColumns)) {
        if (column) {
            m_row->addWidget(column);
            column->show();
        } else {
            m_row->addSpacing(0);
        }
    }
    m_row->addStretch();
}

bool BoardLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        // Any wheel over the board moves it sideways, also over a column's list.
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        QScrollBar* bar = horizontalScrollBar();
        const int target = std::clamp(bar->value() - step, bar->minimum(), bar->maximum());
        if (target != bar->value())
            bar->setValue(target);
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

void BoardLayout::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    buildColumnsInView();
    // A taller window shows more cards, which a column's first batch must fill.
    if (event->size().height() != event->oldSize().height()) {
        for (qsizetype i = 0; i < m_boardColumns.size(); ++i) {
            if (m_boardColumns.at(i))
                setBatchSizeOf(i);
        }
    }
}

} // namespace korvane
