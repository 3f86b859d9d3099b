#pragma once

#include "database/daos/mirrored_task.h"
#include "features/display/domain/display_filters.h"
#include "features/projects/presentation/project_task_layout.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace korvane {

// The first rows of each column of a project's board with each column's whole count,
// picked from the project's tasks handed over one at a time where they are held: a
// long project's board shows its first frame without a copy of every task. A task's
// columns, its place among their tasks and the filters are read from the task alone
// (its priority, due date, labels, title, creation time), so every board but the one
// in the smart order is picked: that order compares two tasks by different fields as
// they fall on one day or not, so that three tasks may each come before the next, and
// only a sort of the whole column says which tasks come first.
class BoardFirstRows
{
public:
    // The shape's own tasks are not read.
    BoardFirstRows(ProjectTaskLayoutInput shape, qsizetype rowsPerColumn);
    // The filter test refers to the shape held here.
    BoardFirstRows(const BoardFirstRows&) = delete;
    BoardFirstRows& operator=(const BoardFirstRows&) = delete;

    static bool canPick(const ProjectTaskLayoutInput& shape);

    // The next task in the list's order, where it is held (it must outlive layout()).
    void add(const MirroredTask& task);
    // The board as layoutProjectTasks() lays out all the tasks handed over, each column
    // with its first rows and its whole count; none when the columns laid out are not
    // those picked.
    std::optional<ProjectTaskLayout> layout() const;

private:
    // Where a task stands in its column: by a number (sort order, priority, due or
    // creation time) or its lower-cased title, then by its place in the list.
    struct SortKey
    {
        qint64 number = 0;
        std::u16string_view text;
        qsizetype position = 0;

        bool operator<(const SortKey& other) const
        {
            if (number != other.number)
                return number < other.number;
            if (const int order = text.compare(other.text))
                return order < 0;
            return position < other.position;
        }
    };

    struct Pick
    {
        qint64 number = 0;
        std::u16string text;
        qsizetype position = 0;
        const MirroredTask* task = nullptr;

        SortKey key() const { return {number, text, position}; }
        bool operator<(const Pick& other) const { return key() < other.key(); }
    };

    // Where a column stands on the board: by a number (priority, day), or a label's
    // column by the label's lower-cased name and then its exact name, the column of
    // tasks without labels after them.
    struct ColumnKey
    {
        qint64 number = 0;
        QString lowerName;
        QString name;

        bool operator<(const ColumnKey& other) const
        {
            return std::tie(number, lowerName, name) < std::tie(other.number, other.lowerName, other.name);
        }
    };

    struct Column
    {
        qsizetype count = 0;
        // The first tasks so far, as a heap with the last of them on top.
        std::vector<Pick> first;
    };

    SortKey sortKey(const MirroredTask& task, const std::optional<QDateTime>& due, qsizetype position);
    void offer(Column& column, const SortKey& key, const MirroredTask& task) const;
    // The task's label names (null for none) and whether they pass the label filter,
    // found for the first task met with its set of labels by its id: the tasks with the
    // same set have the same names, so the filter judges each set once. A set of labels
    // each turned down already is turned down without its names.
    struct LabelSet
    {
        const QStringList* names = nullptr;
        bool passes = false;
    };
    const LabelSet& labelSetOf(const MirroredTask& task);
    LabelSet judgeLabelSet(const MirroredTask& task);
    bool allTurnedDown(const TaskLabelLinks& labels) const;
    static qsizetype linkCountOf(const TaskLabelLinks& labels);
    template<typename Visit>
    void visitColumns(const MirroredTask& task, const std::optional<QDateTime>& due, const QStringList* labelNames,
                      Visit visit);
    Column& numberColumn(qint64 number);
    Column& labelColumn(const QString& name);

    ProjectTaskLayoutInput m_shape;
    qsizetype m_rowsPerColumn;
    QDate m_today;
    DisplayFilterTest m_passes;
    // Whether the columns, the order or a filter read the due date, or the label names.
    bool m_readsDueDates = false;
    bool m_readsLabels = false;
    // By the rows' shared set of links; the tasks without labels under null.
    QHash<const TaskLabelLinks*, LabelSet> m_labelSets;
    // Whether the filter reads the labels. A set it turns down, each of whose labels has
    // its name, turns down each of them: any set of only those labels fails it too.
    bool m_filtersByLabel = false;
    // Those labels, by the rows' one copy of their ids.
    QSet<const QString*> m_labelsTurnedDown;
    qsizetype m_position = 0;
    // The lower-cased title of the task being added.
    std::u16string m_title;
    std::map<ColumnKey, Column> m_columns;
    // The columns by their numbers, and those of labels by their exact names.
    QHash<qint64, Column*> m_numberColumns;
    QHash<QString, Column*> m_labelColumns;
};

} // namespace korvane
