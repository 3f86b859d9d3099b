#pragma once

#include "database/tables/tasks_table.h"

#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;

namespace korvane {

class AvatarView;
class ModalRoute;
class ProviderScope;

// Who a task is assigned to, inside the task editor. A tap opens the assignee picker;
// a task without a project shows a hint instead. Its parts stay across live changes
// of the task and the members, so the clear button keeps a press or the focus.
class TaskAssigneeRow : public QWidget
{
    Q_OBJECT

public:
    TaskAssigneeRow(ProviderScope& scope, const TaskEntry& task, QWidget* parent = nullptr);

    void setTask(const TaskEntry& task);
    void setReadOnly(bool readOnly);
    QString shownText() const;

    // Opens the members' panel (set by the projects feature); the scope is the
    // picker's own, so the handler holds none that could outlive its window.
    using InviteHandler = std::function<void(QWidget*, ProviderScope&, const QString& projectId)>;
    static void setInviteHandler(InviteHandler handler);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();

    ProviderScope& m_scope;
    TaskEntry m_task;
    std::shared_ptr<void> m_members;
    // Keeps the members' profiles fetched while the row shows the project.
    std::shared_ptr<void> m_profiles;
    bool m_shown = false;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_person = nullptr;
    AvatarView* m_avatar = nullptr;
    QLabel* m_text = nullptr;
    QWidget* m_clear = nullptr;
    bool m_readOnly = false;
    bool m_tappable = false;
};

// Opens the picker of the task's project members and applies the choice; nothing for a
// task without a project.
ModalRoute* showAssigneePicker(QWidget* context, ProviderScope& scope, const TaskEntry& task);

} // namespace korvane
