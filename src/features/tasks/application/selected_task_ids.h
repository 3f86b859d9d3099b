#pragma once

#include <QObject>
#include <QStringList>

namespace korvane {

// The multi-selection of a window's task lists, in the order the tasks were picked.
// Every change publishes a new value, also one that equals the old.
class SelectedTaskIds : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const QStringList& ids() const { return m_ids; }
    bool contains(const QString& taskId) const { return m_ids.contains(taskId); }

    void toggle(const QString& taskId);
    void remove(const QString& taskId);
    QStringList clear();

Q_SIGNALS:
    void changed();

private:
    void publish(QStringList ids);

    QStringList m_ids;
};

} // namespace korvane
