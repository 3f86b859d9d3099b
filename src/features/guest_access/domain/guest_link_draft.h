#pragma once

#include "features/guest_access/domain/guest_scope.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// The values of a guest link to be created, as the form keeps and hands them over.
struct GuestLinkDraft
{
    std::optional<QString> label{};
    GuestScope scope = GuestScope::AllOpenTasks;
    std::optional<QString> password{};
    std::optional<QDateTime> expiresAt{};
    bool showCompleted = false;
    bool showTaskNotes = false;
    bool showAssignees = false;
    bool showProjectInfo = true;
    QStringList sectionIds{}; // sent whatever the scope
    QStringList taskIds{};

    // The first reason the draft cannot be sent, or none.
    std::optional<QString> validate(const QDateTime& now) const;

    bool operator==(const GuestLinkDraft&) const = default;
};

} // namespace korvane
