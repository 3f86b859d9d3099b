#pragma once

#include "database/tables/tasks_table.h"
#include "features/tasks/presentation/task_editor_hooks.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QVBoxLayout;

namespace korvane {

class EditorProject;
class InlineError;
class ProviderScope;
class QuickAddTitleField;
class RoundCheckBox;
class TaskAssigneeRow;
class TaskCheckList;
class TaskDetailPanel;
class TaskEditSession;
class TaskEventCard;
class WrapLayout;

// The full-height editor of narrow windows, a view over the task's editing core: the
// title (edited on a tap and run through the quick-add grammar when done), the note
// saved 400 ms after typing, six meta pills whose pickers save at once, the blocks of
// the task and the composer.
class MobileTaskDetail : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kNoteSaveDelayMs = 400;

    MobileTaskDetail(ProviderScope& scope, std::shared_ptr<TaskEditSession> session, TaskEditorHooks hooks,
                     std::function<void()> onClose, std::function<void(const QString&)> onOpenTask, bool inSheet,
                     QWidget* parent = nullptr);
    ~MobileTaskDetail() override;

    TaskEditSession& session() { return *m_session; }
    QPlainTextEdit* noteField() const { return m_note; }
    QuickAddTitleField* titleField() const { return m_titleField; }
    // "label" of each pill in shown order, set ones first.
    QStringList pillLabels() const;
    QString shownProjectName() const;
    QString saveErrorText() const;
    bool isEditingTitle() const { return m_editingTitle; }
    TaskEventCard* eventCard() const { return m_eventCard; }

    void startTitleEdit();
    void commitTitle();
    // Saves pending edits (title first), then closes.
    void closeWithSave();
    void setCompleted(bool done);

private:
    void buildPills();
    void refresh();
    void followStoredRow();
    void showSaveError();
    void pickDate();
    void pickPriority();
    void pickReminder();
    void pickDeadline();
    void pickRecurrence();
    void pickLabels();
    void showMoreMenu();
    void saveNow();

    ProviderScope& m_scope;
    TaskEditorHooks m_hooks;
    std::function<void()> m_onClose;
    std::function<void(const QString&)> m_onOpenTask;
    std::shared_ptr<TaskEditSession> m_session;
    EditorProject* m_project;
    bool m_editingTitle = false;
    bool m_committing = false;

    QLabel* m_projectName;
    RoundCheckBox* m_check;
    QLabel* m_titleLabel;
    QWidget* m_titleEditor;
    QuickAddTitleField* m_titleField;
    QPlainTextEdit* m_note;
    InlineError* m_saveError;
    TaskEventCard* m_eventCard;
    QWidget* m_pills;
    WrapLayout* m_pillLayout;
    QStringList m_pillLabels;
    TaskCheckList* m_checkList;
    TaskAssigneeRow* m_assignee;
};

// One task by id: the page of "/task/:id" and the content of the task sheet. Below a
// width of 900 the mobile detail, else the desktop panel; a missing task says so, and
// a task deleted while shown closes the screen once.
class TaskDetailScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMobileBelow = 900;

    TaskDetailScreen(ProviderScope& scope, const QString& taskId, TaskEditorHooks hooks,
                     std::function<void()> onClose = {}, std::function<void(const QString&)> onOpenTask = {},
                     bool inSheet = false, QWidget* parent = nullptr);

    TaskDetailPanel* panel() const;
    MobileTaskDetail* mobileDetail() const;
    bool showsMissingTask() const;
    void close();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void showChild(QWidget* child);

    ProviderScope& m_scope;
    QString m_taskId;
    TaskEditorHooks m_hooks;
    std::function<void()> m_onClose;
    std::function<void(const QString&)> m_onOpenTask;
    bool m_inSheet;
    bool m_shownTask = false;
    bool m_closeScheduled = false;
    bool m_closed = false;
    std::optional<bool> m_mobile;
    std::shared_ptr<void> m_source;
    std::shared_ptr<TaskEditSession> m_session;
    QWidget* m_child = nullptr;
    QVBoxLayout* m_layout;
};

struct RouteMatch;

// The screen of "/task/:id": it navigates and goes back through the window's router.
QWidget* createTaskDetailScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
