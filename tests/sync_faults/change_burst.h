#pragma once

#include "support/sync_device.h"

#include <QMap>
#include <QStringList>

namespace korvane::test {

// A burst of local task changes, one transaction each: every task is created, then
// every fourth has its title edited as a field patch, every fourth completed, every
// fourth deleted and every fourth its note edited.
class ChangeBurst
{
public:
    ChangeBurst(QString tag, int count);

    QString taskId(int index) const;
    void write(SyncDevice& device) const;

    // Expected column values ("title", "note", "is_completed", "revision") per task
    // id; deleted tasks are absent.
    QMap<QString, QMap<QString, QString>> expectedTasks() const;
    // Empty when the snapshot lines of the tasks table hold the expected rows for
    // the burst's ids; otherwise what differs.
    static QString mismatch(const QMap<QString, QMap<QString, QString>>& expected, const QStringList& tasks,
                            const QString& tag);

private:
    QString m_tag;
    int m_count;
};

} // namespace korvane::test
