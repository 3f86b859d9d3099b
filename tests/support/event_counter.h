#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>

namespace korvane::test {

// Counts the events of one type that an object receives while this lives: by default
// every object of the application.
class EventCounter : public QObject
{
public:
    explicit EventCounter(QEvent::Type type, QObject* watched = QCoreApplication::instance())
        : m_type(type)
        , m_watched(watched)
    {
        watched->installEventFilter(this);
    }
    ~EventCounter() override
    {
        if (m_watched)
            m_watched->removeEventFilter(this);
    }

    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type)
            ++count;
        return QObject::eventFilter(watched, event);
    }

private:
    const QEvent::Type m_type;
    const QPointer<QObject> m_watched;
};

} // namespace korvane::test
