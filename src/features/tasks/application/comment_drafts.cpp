#include "features/tasks/application/comment_drafts.h"

#include <QHash>

namespace korvane {

namespace {

QHash<QString, QString>& drafts()
{
    static QHash<QString, QString> byTask;
    return byTask;
}

} // namespace

void CommentDrafts::keep(const QString& taskId, const QString& text)
{
    if (text.trimmed().isEmpty())
        drafts().remove(taskId);
    else
        drafts().insert(taskId, text);
}

QString CommentDrafts::take(const QString& taskId)
{
    return drafts().take(taskId);
}

} // namespace korvane
