#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

namespace korvane {

class TaskRowMirror;

// The labels of the tasks of the latest change of the rows in memory, worked out once
// for every list by label. After a download each of those lists asks about every
// changed task it does not list; a look-up in these few tasks' labels is much quicker
// than in the links of every task of the account, once for each list.
class ChangedTaskLinks
{
public:
    explicit ChangedTaskLinks(std::shared_ptr<TaskRowMirror> mirror);

    // Whether the task is linked to the label now (TaskRowMirror::linkCount() > 0).
    bool isLinked(const QString& taskId, const QString& labelId);

private:
    // Takes the tasks of the latest change, once per change of the rows.
    void follow();

    std::shared_ptr<TaskRowMirror> m_mirror;
    qint64 m_generation = -1;
    QSet<QString> m_changed;
    // label id → the changed tasks linked to it.
    QHash<QString, QSet<QString>> m_linkedByLabel;
};

} // namespace korvane
