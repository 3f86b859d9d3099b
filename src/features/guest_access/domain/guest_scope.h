#pragma once

#include <QString>

#include <array>

namespace korvane {

// What a guest link shows, in the order the form offers it.
enum class GuestScope
{
    AllOpenTasks,
    SelectedSections,
    SelectedTasks,
    EventCalendar,
};

inline constexpr std::array<GuestScope, 4> kGuestScopes{GuestScope::AllOpenTasks, GuestScope::SelectedSections,
                                                        GuestScope::SelectedTasks, GuestScope::EventCalendar};

// "all_open_tasks" and so on.
QString guestScopeWireName(GuestScope scope);
// Exact, case-sensitive; anything else reads as all open tasks.
GuestScope guestScopeFromWireName(const QString& name);
// "Все активные задачи" and so on.
QString guestScopeTitle(GuestScope scope);
// The form's one-line explanation.
QString guestScopeExplanation(GuestScope scope);

} // namespace korvane
