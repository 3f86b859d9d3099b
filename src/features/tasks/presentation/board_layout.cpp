#include "features/tasks/presentation/board_layout.h"

#include "features/tasks/domain/calendar_layout_rules.h"
#include "features/tasks/presentation/board_column.h"
#include "features/tasks/presentation/task_keyboard_scope.h"
#include "shared/widgets/retire_widget.h"

#include <QHBoxLayout>
#include <QHash>
#include <QScrollBar>
#include <QWheelEvent>

namespace korvane {

BoardLayout::BoardLayout(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent)
    : QScrollArea(parent)
    , m_environment(std::move(environment))
    , m_strip(new QWidget(this))
    , m_scope(new TaskKeyboardScope(m_environment->keyboardFocus(), this))
{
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
    m_row->setSpacing(12);
    m_row->addStretch();
}

void BoardLayout::setColumns(QList<GroupedTasks> columns, const TaskRowContext& context)
{
    if (columns.isEmpty())
        columns << GroupedTasks{QStringLiteral("Все"), {}};
    m_columns = std::move(columns);
    m_context = context;
    rebuild();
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

void BoardLayout::rebuild()
{
    const int scroll = horizontalScrollBar()->value();
    const int width = boardColumnWidth(window() ? window()->width() : this->width());
    matchColumns();
    QStringList ids;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const GroupedTasks& column = m_columns.at(i);
        QList<TaskListRow> rows;
        rows.reserve(column.tasks.size());
        ids.reserve(ids.size() + column.tasks.size());
        for (const TaskEntry& task : column.tasks) {
            rows << m_context.rowFor(task);
            ids << task.id;
        }
        m_boardColumns.at(i)->setFixedWidth(width);
        m_boardColumns.at(i)->setContent(column.title, rows);
    }
    m_scope->setTaskIds(ids);
    horizontalScrollBar()->setValue(scroll);
}

void BoardLayout::matchColumns()
{
    const QStringList keys = groupKeys(m_columns);
    QHash<QString, BoardColumn*> previous;
    for (qsizetype i = 0; i < m_boardColumns.size(); ++i)
        previous.insert(m_columnKeys.at(i), m_boardColumns.at(i));
    QList<BoardColumn*> columns;
    columns.reserve(keys.size());
    for (const QString& key : keys) {
        BoardColumn* column = previous.take(key);
        columns << (column ? column : new BoardColumn(m_environment, this, m_strip));
    }
    for (BoardColumn* gone : std::as_const(previous)) {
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
    bool inOrder = true;
    for (qsizetype i = 0; i < m_boardColumns.size() && inOrder; ++i)
        inOrder = m_row->indexOf(m_boardColumns.at(i)) == int(i);
    if (inOrder)
        return;
    for (BoardColumn* column : std::as_const(m_boardColumns))
        m_row->removeWidget(column);
    for (qsizetype i = 0; i < m_boardColumns.size(); ++i) {
        m_row->insertWidget(int(i), m_boardColumns.at(i));
        m_boardColumns.at(i)->show();
    }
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
}

} // namespace korvane
