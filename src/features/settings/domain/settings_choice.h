#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace korvane {

// One entry of a settings dropdown.
struct SettingsChoice
{
    QString label;
    int value = 0;

    bool operator==(const SettingsChoice&) const = default;
};

// The dropdown's entries for the value in force: the offered ones, plus that value as
// an extra entry (labelled by `labelOf`) when none of them holds it. A dropdown never
// shows another value than the one the app uses.
QList<SettingsChoice> choicesWithCurrent(QList<SettingsChoice> offered, int current,
                                         const std::function<QString(int)>& labelOf);

QList<SettingsChoice> firstDayOfWeekChoices(int current);
// 0 or less means no early alert and shows as "Не заранее".
QList<SettingsChoice> deadlineLeadChoices(int currentMinutes);
QList<SettingsChoice> autoArchiveDayChoices(int currentDays);
QList<SettingsChoice> autoDeleteDayChoices(int currentDays);
// The deadline lead the dropdown selects for a stored value.
int shownDeadlineLead(int storedMinutes);

// "5 дней", "21 день", "3 дня".
QString dayCountLabel(int days);
// "За 30 минут", "За 4 часа", "За 3 дня".
QString leadTimeLabel(int minutes);
// "HH:mm" of minutes after midnight; never negative.
QString minutesOfDayLabel(int minutes);

} // namespace korvane
