#pragma once

#include "database/tables/tasks_table.h"

#include <QWidget>

namespace korvane {

// The gallery's picture of a task card: priority check circle, title, note and due
// date. For display only; the task lists have their own interactive card.
class GalleryTaskCard : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryTaskCard(const TaskEntry& task, QWidget* parent = nullptr);

    const TaskEntry& task() const { return m_task; }
    static QColor priorityColor(qint64 priority);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TaskEntry m_task;
};

} // namespace korvane
