#pragma once

#include <QSet>
#include <QString>

#include <optional>

namespace korvane {

// Which activity entries the feed keeps. The default keeps every entry.
struct ActivityLogFilter
{
    // The project marker for entries written without a project.
    static inline const QString kInboxProjectId = QStringLiteral("__inbox__");

    QSet<QString> types;                 // empty keeps every type
    std::optional<QString> projectId;    // a project id, kInboxProjectId, or none for all
    std::optional<QString> userId;       // the actor, or none for all

    bool operator==(const ActivityLogFilter&) const = default;
};

} // namespace korvane
