#pragma once

#include <QWidget>

#include <memory>

class QComboBox;
class QLineEdit;

namespace korvane {

class AppIconView;
class EditorProject;
class KeyedWidgets;
class ProviderScope;
class SideActionRow;
class TaskAssigneeRow;
class TaskEditSession;

// The task panel's side column: project, dates, priority, reminder, recurrence,
// labels and assignee, each shown from the editing core and changed through it.
// `host` is the widget the pickers open over.
class TaskPanelMeta : public QWidget
{
    Q_OBJECT

public:
    TaskPanelMeta(ProviderScope& scope, TaskEditSession& session, EditorProject& project, QWidget* host,
                  QWidget* parent = nullptr);
    ~TaskPanelMeta() override;

    QComboBox* projectBox() const { return m_projectBox; }
    QComboBox* priorityBox() const { return m_priorityBox; }
    SideActionRow* dueRow() const { return m_dueRow; }
    SideActionRow* recurrenceRow() const { return m_recurrenceRow; }

    // Shows the working copy's values (the labels included; the project list is
    // refreshed on its own).
    void showWorkingCopy();
    void refreshProjects();
    void refreshLabels();
    void followStoredRow();
    void setReadOnly(bool readOnly);
    void addLabel(const QString& name);

Q_SIGNALS:
    // The user changed a value here: the views show the working copy again.
    void edited();

private:
    QWidget* dropdown(QComboBox*& box, AppIconView*& icon, const char* name);
    QWidget* buildLabels();
    void pickDate(bool deadline);
    void pickReminder();
    void pickRecurrence();

    ProviderScope& m_scope;
    TaskEditSession& m_session;
    EditorProject& m_project;
    QWidget* m_host;
    bool m_readOnly = false;
    std::shared_ptr<void> m_projects;
    std::shared_ptr<void> m_allLabels;

    AppIconView* m_projectIcon = nullptr;
    AppIconView* m_priorityFlag = nullptr;
    QComboBox* m_projectBox = nullptr;
    QComboBox* m_priorityBox = nullptr;
    SideActionRow* m_dueRow = nullptr;
    SideActionRow* m_deadlineRow = nullptr;
    SideActionRow* m_reminderRow = nullptr;
    SideActionRow* m_recurrenceRow = nullptr;
    QWidget* m_labelChips = nullptr;
    std::unique_ptr<KeyedWidgets> m_labelChipList;
    QLineEdit* m_labelInput = nullptr;
    QWidget* m_addLabelButton = nullptr;
    TaskAssigneeRow* m_assignee = nullptr;
};

} // namespace korvane
