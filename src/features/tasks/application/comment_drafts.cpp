/*
 * Holds unsent comment text by task id, where blank text erases the entry and other text is stored
 * untrimmed.
 */
#include "features/tasks/application/comment_drafts.h"

namespace korvane {

void CommentDrafts::keep(const QString& taskId, const QString& text)
{
    if (text.trimmed().isEmpty())
        m_byTask.remove(taskId);
    else
        m_byTask.insert(taskId, text);
}

const Provider<std::shared_ptr<CommentDrafts>> commentDraftsProvider{
    "commentDraftsProvider", [](ProviderScope&) { return std::make_shared<CommentDrafts>(); }};

} // namespace korvane
