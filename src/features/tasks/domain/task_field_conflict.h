#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace korvane {

// One field of an edit the server refused: the value the edit started from, the
// edit's own value and the server's, in the server's form (times as epoch
// milliseconds, none as null).
struct TaskFieldConflict
{
    QString field;
    QJsonValue base;
    QJsonValue next;
    QJsonValue server;

    QJsonObject toJson() const;
    bool operator==(const TaskFieldConflict&) const = default;
};

// The fields of a conflict's attempted patch, in the object's key order. Text that is
// not a JSON object gives none; members that are not objects are skipped.
QList<TaskFieldConflict> parseConflictFields(const QString& attemptedPatch);

// The Russian name of a task column in the conflict banner; the key itself when unknown.
QString conflictFieldLabel(const QString& field);

} // namespace korvane
