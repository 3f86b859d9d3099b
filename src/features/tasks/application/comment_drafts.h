#pragma once

#include <QString>

namespace korvane {

// Comments typed and not sent, per task, while the app runs: an editor closed or
// rebuilt with an unsent comment gives it back when the task opens again.
class CommentDrafts
{
public:
    // Keeps the text (an empty one forgets the draft).
    static void keep(const QString& taskId, const QString& text);
    // The draft of the task, or the empty text; it is forgotten.
    static QString take(const QString& taskId);
};

} // namespace korvane
