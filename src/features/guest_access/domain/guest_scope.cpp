/*
 * Maps a guest scope to its name on the wire and to its Russian title and explanation, and reads
 * the wire name back. Reading compares against the writing function, so the two directions cannot
 * drift apart. A scope added to the enum needs a case in each switch and a place in kGuestScopes,
 * or its wire name reads back as all open tasks.
 */
#include "features/guest_access/domain/guest_scope.h"

namespace korvane {

QString guestScopeWireName(GuestScope scope)
{
    switch (scope) {
    case GuestScope::AllOpenTasks: return QStringLiteral("all_open_tasks");
    case GuestScope::SelectedSections: return QStringLiteral("selected_sections");
    case GuestScope::SelectedTasks: return QStringLiteral("selected_tasks");
    case GuestScope::EventCalendar: return QStringLiteral("event_calendar");
    }
    // Reached only by a value outside the enum. The switches have no default, so a compiler that
    // warns of unhandled enumerators can point to a new scope.
    return QStringLiteral("all_open_tasks");
}

GuestScope guestScopeFromWireName(const QString& name)
{
    // "selected_tasks" fails against the first two scopes and matches the third; an empty name
    // matches none and takes the fallback.
    for (GuestScope scope : kGuestScopes) {
        if (guestScopeWireName(scope) == name)
            return scope;
    }
    return GuestScope::AllOpenTasks;
}

QString guestScopeTitle(GuestScope scope)
{
    switch (scope) {
    case GuestScope::AllOpenTasks: return QStringLiteral("Все активные задачи");
    case GuestScope::SelectedSections: return QStringLiteral("Выбранные разделы");
    case GuestScope::SelectedTasks: return QStringLiteral("Выбранные задачи");
    case GuestScope::EventCalendar: return QStringLiteral("Календарь мероприятия");
    }
    // A value outside the enum gets an empty title, while its wire name falls back to all open
    // tasks.
    return {};
}

QString guestScopeExplanation(GuestScope scope)
{
    switch (scope) {
    case GuestScope::AllOpenTasks: return QStringLiteral("Гость видит все невыполненные задачи проекта.");
    case GuestScope::SelectedSections: return QStringLiteral("Гость видит только отмеченные разделы.");
    case GuestScope::SelectedTasks: return QStringLiteral("Гость видит только отмеченные задачи.");
    case GuestScope::EventCalendar: return QStringLiteral("Гость видит календарь мероприятия.");
    }
    return {};
}

} // namespace korvane
