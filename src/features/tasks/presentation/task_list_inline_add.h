#pragma once

#include <QPointer>

class QLineEdit;
class QPoint;

namespace korvane {

class TaskListView;
struct QuickAddPreset;

// The title field an add row of a TaskListView opens in place while the window
// offers no quick add: Enter adds the task through the controller and clears the
// field for the next one; a press elsewhere in the list closes it.
class TaskListInlineAdd
{
public:
    explicit TaskListInlineAdd(TaskListView& view);

    void open(int row, const QuickAddPreset& preset);
    // A press at `pos` in the viewport.
    void closeUnlessAt(const QPoint& pos);

private:
    void add(QLineEdit* field, const QuickAddPreset& preset);

    TaskListView& m_view;
    QPointer<QLineEdit> m_field;
};

} // namespace korvane
