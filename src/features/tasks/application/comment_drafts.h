#pragma once

#include "shared/providers/provider_scope.h"

#include <QHash>
#include <QString>

#include <memory>

namespace korvane {

// Comments typed and not sent, per task, for one account while it is open: a
// composer closed or rebuilt (the editor switching its form at 900 px) gives the text
// back. They belong to the account's scope, so they go with it at sign-out, a switch
// of account or its deletion, and the next person never sees them.
class CommentDrafts
{
public:
    // Keeps the text (a blank one forgets the draft).
    void keep(const QString& taskId, const QString& text);
    // The draft of the task, or the empty text.
    QString text(const QString& taskId) const { return m_byTask.value(taskId); }

private:
    QHash<QString, QString> m_byTask;
};

extern const Provider<std::shared_ptr<CommentDrafts>> commentDraftsProvider;

} // namespace korvane
