#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

namespace korvane {

class TaskRowMirror;

// The labels of the tasks of the latest change of the rows in memory, worked out once
// for every list by label. After a download each of those lists looks only at the
// changed tasks linked to its label (and those whose links changed), instead of
// looking up every changed task among its own.
class ChangedTaskLinks
{
public:
    explicit ChangedTaskLinks(std::shared_ptr<TaskRowMirror> mirror);

    // Of the changed tasks, those a list by the label may have listed before or may
    // list now: the ones linked to it now and the ones whose links changed. Any other
    // was not linked to it before and is not now.
    QSet<QString> concerning(const QString& labelId, const QSet<QString>& taskIds, const QSet<QString>& linkTaskIds);

private:
    // Whether the task is linked to the label now (TaskRowMirror::linkCount() > 0).
    bool isLinked(const QString& taskId, const QString& labelId);
    // Takes the tasks of the latest change, once per change of the rows.
    void follow();

    std::shared_ptr<TaskRowMirror> m_mirror;
    qint64 m_generation = -1;
    QSet<QString> m_changed;
    // label id → the changed tasks linked to it.
    QHash<QString, QSet<QString>> m_linkedByLabel;
};

} // namespace korvane
