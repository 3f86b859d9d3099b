/*
 * Falls back from the profile name to a generic word with a short piece of the user id; a blank
 * name counts as missing.
 */
#include "features/tasks/domain/task_comment.h"

namespace korvane {

namespace {

constexpr int kShownUserIdLength = 6;

} // namespace

QString TaskComment::authorLabel() const
{
    const QString name = authorName.value_or(QString()).trimmed();
    if (!name.isEmpty())
        return name;
    const QString member = QStringLiteral("Участник");
    if (!userId || userId->isEmpty())
        return member;
    // left() returns the whole id when it is shorter.
    return member + QLatin1Char(' ') + userId->left(kShownUserIdLength);
}

} // namespace korvane
