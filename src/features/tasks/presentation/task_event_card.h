#pragma once

#include "database/tables/tasks_table.h"

#include <QWidget>

#include <functional>

namespace korvane {

// The event block of a task (the task editor shows it): "Мероприятие" with the time,
// place and fee, or a prompt to fill them in. Hidden when the task is no event.
// A click calls onEdit (the event form).
class TaskEventCard : public QWidget
{
    Q_OBJECT

public:
    explicit TaskEventCard(QWidget* parent = nullptr);

    void setTask(const TaskEntry& task, bool projectIsEvent);
    void setOnEdit(std::function<void()> onEdit) { m_onEdit = std::move(onEdit); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<std::pair<int, QString>> m_rows; // glyph, text
    bool m_shown = false;
    std::function<void()> m_onEdit;
};

} // namespace korvane
