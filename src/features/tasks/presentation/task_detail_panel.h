#pragma once

#include "database/tables/tasks_table.h"
#include "features/tasks/presentation/task_editor_hooks.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

namespace korvane {

class AppIconButton;
class AppIconView;
class InlineError;
class ProviderScope;
class QuickAddTitleField;
class RoundCheckBox;
class SideActionRow;
class TaskAssigneeRow;
class TaskCheckList;
class TaskCommentComposer;
class TaskCommentList;
class EditorProject;
class TaskConflictBanner;
class TaskEditSession;
class TaskEventCard;

// The desktop editor of one task: title, note and the embedded blocks on the left,
// the meta rows (project, dates, priority, reminder, recurrence, labels, assignee) on
// the right from a width of 840, one column below. A view over the task's editing
// core: no save button, the core writes the user's edits 350 ms after the last one
// and whatever is pending when the panel closes.
class TaskDetailPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 980;
    static constexpr int kWideFrom = 840;
    static constexpr int kMetaWidth = 320;

    TaskDetailPanel(ProviderScope& scope, std::shared_ptr<TaskEditSession> session, TaskEditorHooks hooks,
                    std::function<void()> onClose, QWidget* parent = nullptr);
    ~TaskDetailPanel() override;
    // Inside a dialog the dialog draws the frame; on the task page the panel does.
    void setFramed(bool framed)
    {
        m_framed = framed;
        update();
    }

    TaskEditSession& session() { return *m_session; }
    bool isWide() const { return m_wide; }
    bool isReadOnly() const { return m_readOnly; }
    QuickAddTitleField* titleField() const { return m_title; }
    QPlainTextEdit* noteField() const { return m_note; }
    QComboBox* projectBox() const { return m_projectBox; }
    QComboBox* priorityBox() const { return m_priorityBox; }
    QString shownProjectName() const;
    QString saveErrorText() const;
    TaskEventCard* eventCard() const { return m_eventCard; }
    SideActionRow* dueRow() const { return m_dueRow; }
    SideActionRow* recurrenceRow() const { return m_recurrenceRow; }

    // The close-with-save step of "Закрыть", Enter and Ctrl+Enter.
    void closeAndFlush();
    // Escape or a click outside the dialog: true when what was typed is stored, so
    // the dialog may go; a refused save keeps it open with the message.
    bool allowDismissal();
    // Taken down by its dialog: what was typed is stored at once, not when the panel
    // is freed a turn later, so reopening shows it.
    void storeOnDismissal();
    void setCompleted(bool done);
    void addLabel(const QString& name);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTopBar();
    void buildWideFrame();
    QWidget* buildContentColumn(QWidget* parent);
    QWidget* buildMetaColumn(QWidget* parent);
    void arrange(bool wide);
    void followWidth();
    void refreshFromSession();
    void followStoredRow();
    void refreshProjects();
    void refreshLabels();
    void refreshReadOnly();
    void close();
    void showMoreMenu();
    void editEvent();
    void pickDate(bool deadline);
    void pickReminder();
    void pickRecurrence();
    bool isTopmost() const;

    const TaskEntry& task() const;

    ProviderScope& m_scope;
    TaskEditorHooks m_hooks;
    std::function<void()> m_onClose;
    std::shared_ptr<TaskEditSession> m_session;
    EditorProject* m_project;
    bool m_wide = true;
    bool m_narrowCheckPending = false;
    bool m_readOnly = false;
    bool m_closing = false;
    bool m_framed = true;

    QVBoxLayout* m_bodyLayout = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_wideRow = nullptr;
    QScrollArea* m_contentScroll = nullptr;
    QScrollArea* m_metaScroll = nullptr;
    QScrollArea* m_narrowScroll = nullptr;
    QWidget* m_narrowStack = nullptr;
    QWidget* m_meta = nullptr;
    AppIconView* m_projectIcon = nullptr;
    QLabel* m_projectName = nullptr;
    AppIconButton* m_moreButton = nullptr;
    RoundCheckBox* m_check = nullptr;
    QuickAddTitleField* m_title = nullptr;
    QPlainTextEdit* m_note = nullptr;
    InlineError* m_saveError = nullptr;
    TaskConflictBanner* m_conflict = nullptr;
    TaskEventCard* m_eventCard = nullptr;
    TaskCheckList* m_checkList = nullptr;
    TaskCommentList* m_comments = nullptr;
    TaskCommentComposer* m_composer = nullptr;
    QComboBox* m_projectBox = nullptr;
    QComboBox* m_priorityBox = nullptr;
    SideActionRow* m_dueRow = nullptr;
    SideActionRow* m_deadlineRow = nullptr;
    SideActionRow* m_reminderRow = nullptr;
    SideActionRow* m_recurrenceRow = nullptr;
    QWidget* m_labelChips = nullptr;
    QLineEdit* m_labelInput = nullptr;
    TaskAssigneeRow* m_assignee = nullptr;

    std::shared_ptr<void> m_projects;
    std::shared_ptr<void> m_allLabels;
};

} // namespace korvane
