#pragma once

#include <QObject>

namespace korvane {

// A request from outside the window to reschedule the overdue tasks.
class WidgetRescheduleRequest : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool isPending() const { return m_pending; }
    void request();
    void consume();

Q_SIGNALS:
    void changed();

private:
    bool m_pending = false;
};

} // namespace korvane
