/*
 * Turns typed names into storable ones: the wrappers for each kind supply a limit and a blank
 * message to one shared check, which trims before it measures, so outer spaces don't count towards
 * the limit.
 */
#include "features/projects/domain/name_limits.h"

#include "shared/util/user_facing_error.h"

namespace korvane {

QString nameLimitMessage(int limit)
{
    return QStringLiteral("Название не может быть длиннее %1 символов").arg(limit);
}

QString checkedName(const QString& name, int limit, const QString& blankMessage)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw UserFacingError(blankMessage);
    // QString::size counts UTF-16 code units, so most emoji take two of the limit; a name of
    // exactly `limit` units passes.
    if (trimmed.size() > limit)
        throw UserFacingError(nameLimitMessage(limit));
    return trimmed;
}

QString checkedProjectName(const QString& name)
{
    return checkedName(name, kProjectNameLimit, QStringLiteral("Введите название проекта"));
}

QString checkedSectionName(const QString& name)
{
    return checkedName(name, kSectionNameLimit, QStringLiteral("Введите название раздела"));
}

QString checkedLabelName(const QString& name)
{
    return checkedName(name, kLabelNameLimit, QStringLiteral("Введите название метки"));
}

} // namespace korvane
