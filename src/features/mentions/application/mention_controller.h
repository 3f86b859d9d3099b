#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace korvane {

class MentionDao;

// The signed-in user's read marks on their mentions; silent while signed out.
class MentionController
{
public:
    MentionController(MentionDao& mentions, std::function<std::optional<QString>()> currentUserId)
        : m_mentions(mentions)
        , m_currentUserId(std::move(currentUserId))
    {
    }

    void markAllRead() const;
    // Every unread mention of the user on the task, not only the one tapped.
    void markReadForTask(const QString& taskId) const;
    void markRead(const QString& mentionId) const;

private:
    MentionDao& m_mentions;
    std::function<std::optional<QString>()> m_currentUserId;
};

} // namespace korvane
