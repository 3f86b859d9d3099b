/*
 * Supplies the header text of each command group and decides which rows a typed query keeps.
 * commandMatches trims the query and hands it to fuzzyMatch for one field at a time, stopping at
 * the first hit.
 */
#include "features/command_palette/presentation/palette_command.h"

namespace korvane {

QString commandGroupLabel(CommandGroup group)
{
    switch (group) {
    case CommandGroup::Action:
        return QStringLiteral("Действия");
    case CommandGroup::Navigation:
        return QStringLiteral("Навигация");
    case CommandGroup::Appearance:
        return QStringLiteral("Оформление");
    case CommandGroup::Project:
        return QStringLiteral("Проекты");
    case CommandGroup::Label:
        return QStringLiteral("Метки");
    case CommandGroup::Task:
        return QStringLiteral("Задачи");
    case CommandGroup::Recent:
        return QStringLiteral("Недавние задачи");
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new group lacks a label.
    return {};
}

bool fuzzyMatch(const QString& query, const QString& text)
{
    if (query.isEmpty())
        return true;
    // Whole-string lower-casing, then a walk over single code units.
    const QString needle = query.toLower();
    const QString haystack = text.toLower();
    qsizetype cursor = 0;
    // The cursor moves only on a match, so units must appear in order but may have gaps: "нстр"
    // against "настройки" hits at 0, 2, 3 and 4. Returning at the full size keeps at(cursor) in
    // range, as does the empty check above.
    for (const QChar unit : haystack) {
        if (unit == needle.at(cursor) && ++cursor == needle.size())
            return true;
    }
    return false;
}

bool commandMatches(const QString& query, const PaletteCommand& command)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return true;
    if (fuzzyMatch(trimmed, command.title))
        return true;
    if (command.subtitle && fuzzyMatch(trimmed, *command.subtitle))
        return true;
    // Each keyword is tested alone, so a query cannot match partly in one and partly in another.
    for (const QString& keyword : command.keywords) {
        if (fuzzyMatch(trimmed, keyword))
            return true;
    }
    return false;
}

} // namespace korvane
