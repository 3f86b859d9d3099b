#pragma once

#include "features/display/domain/grouped_positions.h"
#include "features/display/domain/grouped_tasks.h"
#include "features/tasks/presentation/task_card_painter.h"
#include "features/tasks/presentation/task_screen_rows.h"
#include "features/tasks/presentation/task_view_environment.h"

#include "database/daos/task_list_change.h"

#include <QScrollArea>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;

namespace korvane {

class BoardColumn;
class NextTurnCall;
class TaskKeyboardScope;

// Columns side by side, each a list of task rows in a rounded panel; a vertical wheel
// scrolls the board sideways. A screen hands it the columns of applyBoardColumns.
class BoardLayout : public QScrollArea
{
    Q_OBJECT

public:
    BoardLayout(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent = nullptr);

    // Cards enough to fill the tallest column: a window as tall as the tallest screen
    // the app lays out for (2,560 pixels, a 1440p screen upright) over the shortest
    // card. Each column makes these at once and the rest of its cards on later turns:
    // a board of 50 columns would otherwise make thousands of cards no one sees yet.
    static constexpr qsizetype kFirstCards = 2560 / TaskCardPainter::kLeastHeight;
    // What a column's widgets are taken to cost until the board has built one (a few
    // cards: about 2 ms on the bench's machine); a column out of view starts only in a
    // turn with that much left.
    static constexpr qint64 kFirstColumnCostNs = 2'000'000;
    // Between two columns.
    static constexpr int kColumnSpacing = 12;

    void setColumns(QList<GroupedTasks> columns, const TaskRowContext& context);
    // The columns as the places of their tasks in `tasks`, which the board shares (no
    // copy) until it has made their rows, a stretch at a time. `counts`, when
    // given, are the columns' whole counts where they hold only their first tasks: the
    // rest comes with the whole columns, handed over later.
    void setColumns(const QList<TaskEntry>& tasks, const std::vector<GroupedPositions>& columns,
                    const TaskRowContext& context, QList<qsizetype> counts = {});

    // Where a task stands on the board: false when no one column can be told (it
    // would stand in several); otherwise `column` is its column's title, none when
    // the board leaves it out.
    using ColumnOf = std::function<bool(const TaskEntry& task, std::optional<QString>& column)>;
    // Whether `a` stands above `b` in a column.
    using ColumnOrder = std::function<bool(const TaskEntry& a, const TaskEntry& b)>;
    // Makes a change of the list the columns were made from on the rows shown, one
    // task at a time: its row changed where it stands, moved within its column or to
    // another, put in or taken out, the columns' counts moving by one. False when a
    // step needs a column that is not there or would empty one; the caller then hands
    // over all columns, from whatever steps were made.
    bool followTaskChange(const TaskListChange& change, const ColumnOf& columnOf, const ColumnOrder& before);
    int columnCount() const { return int(m_columns.size()); }
    // Some column still shows only the first of its rows, the rest to be added on the
    // next turns or to come with the whole columns; a change of the list is not made
    // in place meanwhile.
    bool isFilling() const { return m_filling || m_restToCome; }
    // How many columns have their widgets; the others hold their place as a gap of their
    // width and get them as they come into view, by the keys, or a few a turn.
    qsizetype builtColumnCount() const;
    // At most how many rows a turn of the fill adds to the columns in all.
    void setRowsPerFillTurn(qsizetype rows) { m_rowsPerFillTurn = rows; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    // Makes the widgets of the column at `index`, with the rows it shows so far, in place
    // of its gap.
    void buildColumn(qsizetype index);
    // Whether the turn has time left for a column's widgets, at what they cost so far.
    bool hasTimeForAColumn() const;
    // Builds the columns in the window's width and the next one on either side.
    void buildColumnsInView();
    // Builds the column showing the keyboard's task, so that its list takes the keys.
    void buildColumnOfFocus();
    // The columns are as wide as the window allows, not the board.
    int windowWidth() const;
    // The first and last column in the window's width.
    std::pair<qsizetype, qsizetype> columnsInView() const;
    bool hasUnbuiltColumns() const;
    // How many rows the column's list, scrolled down by that much, measures a turn.
    int batchSizeOf(qsizetype column, int scrolledBy) const;
    // Gives a built column's list its batch.
    void setBatchSizeOf(qsizetype column);
    // A column is never taller than the window.
    int windowHeight() const;
    // How many tasks the column holds, and one of them, however they were handed over;
    // only while it is being filled once they came as places.
    qsizetype tasksIn(qsizetype column) const;
    const TaskEntry& taskAt(qsizetype column, qsizetype row) const;
    // Lets go of the list the places refer to once every row is made.
    void releaseSourceOnceFilled();
    // Adds the next rows below those the columns show, a step at a time while the
    // turn has time left, and asks for another turn while some are left.
    void fillMore();
    // Adds at most `budget` rows below those the columns show, the first columns'
    // first; returns how many it added.
    qsizetype fillStep(qsizetype budget);
    // Sets `moved` when the step puts a row in, takes one out or moves one.
    bool followStep(const TaskListRowChange& step, const ColumnOf& columnOf, const ColumnOrder& before, bool& moved);
    // The column of that title, -1 when there is none or more than one.
    int columnTitled(const QString& title) const;
    void reportTaskIds();
    // The columns of m_columns in their order: the same widget for the same group, so
    // each keeps its own scroll; new ones for new groups, and those gone let go.
    void matchColumns();
    // Lays the columns out in their order; nothing moves when the order stands.
    void placeColumns();

    std::shared_ptr<TaskViewEnvironment> m_environment;
    // The columns' titles, and their tasks unless they came as places in m_source.
    QList<GroupedTasks> m_columns;
    // The list the columns' places refer to, until their rows are all made.
    QList<TaskEntry> m_source;
    // Per column, the places of its tasks in m_source; empty when they came as tasks.
    std::vector<std::vector<qsizetype>> m_positions;
    // The columns' whole counts when they hold only their first tasks; empty otherwise.
    QList<qsizetype> m_counts;
    TaskRowContext m_context;
    QWidget* m_strip;
    QHBoxLayout* m_row = nullptr;
    // Shown columns in order, each with the key of its group; none yet for a column
    // still out of view.
    QList<BoardColumn*> m_boardColumns;
    QStringList m_columnKeys;
    // How many of its group's tasks each column shows as rows.
    QList<qsizetype> m_shownRows;
    bool m_filling = false;
    // Some column holds fewer tasks than its count: the rest comes with setColumns().
    bool m_restToCome = false;
    qsizetype m_rowsPerFillTurn;
    // What building a column's widgets takes, a running figure over the columns built.
    qint64 m_columnCostNs = kFirstColumnCostNs;
    NextTurnCall* m_fillCall;
    TaskKeyboardScope* m_scope;
};

} // namespace korvane
