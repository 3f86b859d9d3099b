#pragma once

#include "database/tables/tasks_table.h"
#include "features/tasks/presentation/task_editor_hooks.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

namespace korvane {

class EditorProject;
class ProviderScope;
class QuickAddTitleField;
class SideActionRow;
class TaskEditSession;
class TaskEventCard;
class TaskPanelContent;
class TaskEditorKeys;
class TaskPanelMeta;
class TaskPanelTopBar;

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

    // In a dialog the panel asks for all the height there is, so the dialog gives it
    // its tallest size for the window as it is now.
    void setFillsHeight(bool fills)
    {
        m_fillsHeight = fills;
        updateGeometry();
    }

    TaskEditSession& session() { return *m_session; }
    bool isWide() const { return m_wide; }
    bool isReadOnly() const { return m_readOnly; }
    QuickAddTitleField* titleField() const;
    QPlainTextEdit* noteField() const;
    QComboBox* projectBox() const;
    QComboBox* priorityBox() const;
    QString shownProjectName() const;
    QString saveErrorText() const;
    TaskEventCard* eventCard() const;
    SideActionRow* dueRow() const;
    SideActionRow* recurrenceRow() const;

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

private:
    void buildWideFrame();
    void arrange(bool wide);
    void followWidth();
    void refreshFromSession();
    void followStoredRow();
    void refreshProjects();
    void refreshReadOnly();
    void close();
    void showMoreMenu();
    void editEvent();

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
    bool m_fillsHeight = false;

    QVBoxLayout* m_bodyLayout = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_wideRow = nullptr;
    QScrollArea* m_contentScroll = nullptr;
    QScrollArea* m_metaScroll = nullptr;
    QScrollArea* m_narrowScroll = nullptr;
    QWidget* m_narrowStack = nullptr;
    TaskPanelTopBar* m_topBar = nullptr;
    TaskPanelContent* m_content = nullptr;
    TaskPanelMeta* m_meta = nullptr;
    TaskEditorKeys* m_keys = nullptr;
};

} // namespace korvane
