#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace korvane {

class InlineError;
class ProviderScope;
class QuickAddTitleField;
class RoundCheckBox;
class TaskCheckList;
class TaskCommentComposer;
class TaskEditSession;
class TaskEventCard;

// The task panel's main column: the completion mark, title and note, the conflict
// banner, the event card, the save message, the subtasks, the attachments and the
// comments with their composer.
class TaskPanelContent : public QWidget
{
    Q_OBJECT

public:
    TaskPanelContent(ProviderScope& scope, TaskEditSession& session, bool isEvent, QWidget* parent = nullptr);

    QuickAddTitleField* titleField() const { return m_title; }
    QPlainTextEdit* noteField() const { return m_note; }
    RoundCheckBox* check() const { return m_check; }
    TaskEventCard* eventCard() const { return m_eventCard; }
    TaskCommentComposer* composer() const { return m_composer; }

    // The typed title and note as the working copy holds them.
    void showWorkingCopy();
    void followStoredRow(bool isEvent);
    void showEventCard(bool isEvent);
    void setReadOnly(bool readOnly);
    void showSaveError();
    QString saveErrorText() const;

Q_SIGNALS:
    void completionToggled(bool done);
    // Enter in the title.
    void submitted();
    void editEventRequested();

private:
    void buildTitleAndNote(class QVBoxLayout* column);
    void fitNote();

    TaskEditSession& m_session;
    RoundCheckBox* m_check = nullptr;
    QuickAddTitleField* m_title = nullptr;
    QPlainTextEdit* m_note = nullptr;
    InlineError* m_saveError = nullptr;
    TaskEventCard* m_eventCard = nullptr;
    TaskCheckList* m_checkList = nullptr;
    TaskCommentComposer* m_composer = nullptr;
};

} // namespace korvane
