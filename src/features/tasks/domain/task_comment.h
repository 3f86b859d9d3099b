#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

// A comment as the comment list shows it: the row joined with its author's profile.
struct TaskComment
{
    QString id;
    QString body;
    QDateTime createdAt;
    std::optional<QString> userId;
    std::optional<QString> authorName; // profile display name, else e-mail
    std::optional<QString> avatarUrl;

    // The author as shown: the trimmed name, else "Участник" and the start of the user id.
    QString authorLabel() const;

    bool operator==(const TaskComment&) const = default;
};

} // namespace korvane
