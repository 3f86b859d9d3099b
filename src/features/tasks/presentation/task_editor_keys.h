#pragma once

#include <QObject>

#include <functional>

class QPlainTextEdit;
class QWidget;

namespace korvane {

// A task editor's Enter rule, watched application-wide: Ctrl+Enter anywhere in the
// editor's window while it is the topmost layer ends editing through `close`, and so
// does a plain Enter in the note where it is one paragraph and on the editor's other
// controls (the desktop panel; the mobile note takes line breaks). The editor's other
// fields (subtask, label, comment) keep their own Enter, with or without Control.
class TaskEditorKeys : public QObject
{
public:
    enum class NoteEnter { Closes, BreaksLine };

    TaskEditorKeys(QWidget* editor, QWidget* title, QPlainTextEdit* note, NoteEnter noteEnter, std::function<void()> close);
    ~TaskEditorKeys() override;

    // Once the editor is closing no key of it is taken any more.
    void stop() { m_stopped = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isTopmost() const;

    QWidget* m_panel;
    QWidget* m_title;
    QPlainTextEdit* m_note;
    NoteEnter m_noteEnter;
    std::function<void()> m_close;
    bool m_stopped = false;
};

} // namespace korvane
