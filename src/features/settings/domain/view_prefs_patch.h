#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace korvane {

// What one write changed in a profile's view preferences, in the form the backend's
// "apply_view_prefs_patch" applies to the value it holds: keys set or removed, and
// templates put or deleted by id. Sent instead of the whole text, it leaves what
// another device changed meanwhile in place.
struct ViewPrefsPatch
{
    QJsonObject set;
    QStringList remove;
    // Added or changed templates, whole.
    QJsonArray putTemplates;
    // Deleted templates as they were before: the backend deletes one only while it
    // still holds that copy, so a template changed elsewhere is not lost.
    QJsonArray deleteTemplates;

    bool isEmpty() const;
    // The remote procedure's parameters.
    QJsonObject toRpcParameters() const;

    // The changes from `before` to `after`. The template list goes by id when both
    // sides are lists whose entries all carry one; otherwise it is a key like any other.
    static ViewPrefsPatch between(const QJsonObject& before, const QJsonObject& after);

    bool operator==(const ViewPrefsPatch&) const = default;
};

} // namespace korvane
