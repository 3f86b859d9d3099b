#pragma once

#include <QObject>

#include <functional>

class QPlainTextEdit;
class QWidget;

namespace korvane {

// The task panel's Enter rule, watched application-wide: Enter in the title or the
// note, or Ctrl+Enter anywhere in the panel's window while it is the topmost layer,
// ends editing through `close`. The panel's other fields (subtask, label, comment)
// keep their own Enter.
class TaskPanelKeys : public QObject
{
public:
    TaskPanelKeys(QWidget* panel, QWidget* title, QPlainTextEdit* note, std::function<void()> close);
    ~TaskPanelKeys() override;

    // Once the panel is closing no key of it is taken any more.
    void stop() { m_stopped = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isTopmost() const;

    QWidget* m_panel;
    QWidget* m_title;
    QPlainTextEdit* m_note;
    std::function<void()> m_close;
    bool m_stopped = false;
};

} // namespace korvane
