#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace korvane {

class TaskKeyboardFocus;

// Tells the keyboard focus which task rows a list shows, in order, so the arrow
// shortcuts walk exactly those. A list calls setTaskIds() after each update; a new
// order is reported once, after the current frame, and an equal one not at all.
class TaskKeyboardScope : public QObject
{
    Q_OBJECT

public:
    TaskKeyboardScope(TaskKeyboardFocus& focus, QObject* parent = nullptr);

    void setTaskIds(const QStringList& ids);
    const QStringList& taskIds() const { return m_ids; }

private:
    void report();

    QPointer<TaskKeyboardFocus> m_focus;
    QStringList m_ids;
    bool m_first = true;
    bool m_pending = false;
};

} // namespace korvane
