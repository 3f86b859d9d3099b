#pragma once

#include "database/sync/stored_patch_intent.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace korvane {

// The intents of one task folded into one patch: each field keeps the base of its
// oldest edit and the next value of its newest, in order of first appearance.
struct MergedTaskPatch
{
    qint64 baseRevision = 0;
    QList<std::pair<QString, std::pair<QJsonValue, QJsonValue>>> fields;

    QStringList fieldKeys() const;
    // {"<field>": {"base": …, "next": …}, …}
    QJsonObject toJsonObject() const;
};

// Intents oldest first. An intent whose text is not JSON adds nothing.
MergedTaskPatch mergeTaskPatchIntents(const QList<StoredPatchIntent>& intents);

// The tasks columns a patch field stands for ("reminder" → reminder_at, …).
QStringList taskColumnsOfPatchField(const QString& field);

} // namespace korvane
