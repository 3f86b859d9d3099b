#pragma once

#include "features/tasks/presentation/task_editor_hooks.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;

namespace korvane {

class AppIconView;
class EditorProject;
class InlineError;
class MobileTaskPills;
class ProviderScope;
class QuickAddTitleField;
class RoundCheckBox;
class TaskAssigneeRow;
class TaskCheckList;
class TaskEditSession;
class TaskEditorKeys;
class TaskEventCard;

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

    // Makes a title being edited the core's typed title (before another view takes over,
    // or before the detail goes another way than its close).
    void handOverTypedTitle();
    void startTitleEdit();
    void commitTitle();
    // Saves pending edits (title first), then closes.
    void closeWithSave();
    void setCompleted(bool done);

private:
    void refresh();
    void followStoredRow();
    void showSaveError();
    void showMoreMenu();

    ProviderScope& m_scope;
    TaskEditorHooks m_hooks;
    std::function<void()> m_onClose;
    std::function<void(const QString&)> m_onOpenTask;
    std::shared_ptr<TaskEditSession> m_session;
    EditorProject* m_project;
    bool m_editingTitle = false;
    bool m_committing = false;
    TaskEditorKeys* m_keys = nullptr;

    AppIconView* m_projectIcon = nullptr;
    QLabel* m_projectName;
    RoundCheckBox* m_check;
    QLabel* m_titleLabel;
    QWidget* m_titleEditor;
    QuickAddTitleField* m_titleField;
    QPlainTextEdit* m_note;
    InlineError* m_saveError;
    TaskEventCard* m_eventCard;
    MobileTaskPills* m_pills;
    TaskCheckList* m_checkList;
    TaskAssigneeRow* m_assignee;
};

} // namespace korvane
