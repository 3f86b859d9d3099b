#pragma once

#include <QWidget>

#include <memory>

namespace korvane {

class KeyedWidgets;
class ProviderScope;
class TaskEditSession;
class WrapLayout;

// The mobile detail's six meta pills (date, priority, reminder, deadline, recurrence,
// labels), set ones first. A pill opens its picker, whose choice is saved at once;
// `host` is the widget the pickers open over. A viewer sees the values and can change
// none.
class MobileTaskPills : public QWidget
{
    Q_OBJECT

public:
    MobileTaskPills(ProviderScope& scope, TaskEditSession& session, QWidget* host, QWidget* parent = nullptr);
    ~MobileTaskPills() override;

    void rebuild();
    // "label" of each pill in shown order.
    QStringList labels() const { return m_labels; }

Q_SIGNALS:
    // A picker's choice was saved: the views show the working copy again.
    void saved();

private:
    void saveNow();
    void pickDate();
    void pickPriority();
    void pickReminder();
    void pickDeadline();
    void pickRecurrence();
    void pickLabels();

    ProviderScope& m_scope;
    TaskEditSession& m_session;
    QWidget* m_host;
    WrapLayout* m_layout;
    QStringList m_labels;
    std::unique_ptr<KeyedWidgets> m_pills;
};

} // namespace korvane
