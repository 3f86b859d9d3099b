#include "features/mentions/application/mention_controller.h"

#include "database/daos/mention_dao.h"

namespace korvane {

void MentionController::markAllRead() const
{
    if (const auto userId = m_currentUserId())
        m_mentions.markAllRead(*userId);
}

void MentionController::markReadForTask(const QString& taskId) const
{
    if (const auto userId = m_currentUserId())
        m_mentions.markReadForTask(taskId, *userId);
}

void MentionController::markRead(const QString& mentionId) const
{
    m_mentions.markRead(mentionId);
}

} // namespace korvane
