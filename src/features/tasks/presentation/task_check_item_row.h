#pragma once

#include "database/tables/task_check_items_table.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace korvane {

class AppIconButton;
class AppIconView;
class RoundCheckBox;
class WrappedText;

// One subtask of the check list: its tick, its title with the date below, and a
// delete button. A change of the stored row is applied to the same widgets, so a
// live update never takes the tick or the button from under the pointer or the focus.
class TaskCheckItemRow : public QWidget
{
    Q_OBJECT

public:
    explicit TaskCheckItemRow(const TaskCheckItemEntry& item, bool readOnly, QWidget* parent = nullptr);

    void setItem(const TaskCheckItemEntry& item, bool readOnly);
    const TaskCheckItemEntry& item() const { return m_item; }

Q_SIGNALS:
    void toggleRequested(const QString& itemId, bool done);
    void editRequested(const TaskCheckItemEntry& item);
    void removeRequested(const QString& itemId);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showDue(const std::optional<QDateTime>& due, bool done);

    TaskCheckItemEntry m_item;
    bool m_readOnly = false;
    RoundCheckBox* m_tick;
    QWidget* m_body;
    WrappedText* m_title;
    QVBoxLayout* m_bodyLayout;
    // The date line is made for the first date: most subtasks have none.
    QWidget* m_due = nullptr;
    AppIconView* m_dueIcon = nullptr;
    QLabel* m_dueText = nullptr;
    AppIconButton* m_remove;
};

} // namespace korvane
