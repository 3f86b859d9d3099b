/*
 * Builds the entries of the settings dropdowns and the Russian labels they show. Each builder
 * passes its offered values, the current value and a label function to choicesWithCurrent(), which
 * adds an entry only if the current value is not offered. The offered lists must be in ascending
 * order, since the place of the extra entry is found by comparing values.
 */
#include "features/settings/domain/settings_choice.h"

#include <algorithm>

namespace korvane {

namespace {

// Russian noun forms for 1, 2–4 and 5+ (11–14 take the last).
QString plural(int n, const char* one, const char* few, const char* many)
{
    // Only the last two digits choose the form: 21 takes the first, 112 the last, because 112 %
    // 100 is 12.
    const int lastTwo = std::abs(n) % 100;
    const int last = lastTwo % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return QString::fromUtf8(many);
    if (last == 1)
        return QString::fromUtf8(one);
    if (last >= 2 && last <= 4)
        return QString::fromUtf8(few);
    return QString::fromUtf8(many);
}

QString weekdayName(int isoWeekday)
{
    static const char* const names[] = {"Понедельник", "Вторник", "Среда",      "Четверг",
                                        "Пятница",     "Суббота", "Воскресенье"};
    if (isoWeekday >= 1 && isoWeekday <= 7)
        return QString::fromUtf8(names[isoWeekday - 1]);
    // A number outside 1 to 7 still gets a label, because the value in force must be shown.
    return QStringLiteral("День %1").arg(isoWeekday);
}

} // namespace

QList<SettingsChoice> choicesWithCurrent(QList<SettingsChoice> offered, int current,
                                         const std::function<QString(int)>& labelOf)
{
    const bool listed = std::any_of(offered.cbegin(), offered.cend(),
                                    [current](const SettingsChoice& choice) { return choice.value == current; });
    if (listed)
        return offered;
    // The extra entry sits where its value falls, so the list stays in order.
    const auto at = std::find_if(offered.begin(), offered.end(),
                                 [current](const SettingsChoice& choice) { return choice.value > current; });
    // With 30, 60 and 90 offered, 45 goes in before 60; a value above them all is put at the end.
    offered.insert(at, {labelOf(current), current});
    return offered;
}

QList<SettingsChoice> firstDayOfWeekChoices(int current)
{
    return choicesWithCurrent({{QStringLiteral("Понедельник"), 1}, {QStringLiteral("Воскресенье"), 7}}, current,
                              weekdayName);
}

// Maps negative values to 0, so that they select the "Не заранее" entry and add none of their own.
int shownDeadlineLead(int storedMinutes)
{
    return std::max(storedMinutes, 0);
}

QList<SettingsChoice> deadlineLeadChoices(int currentMinutes)
{
    return choicesWithCurrent({{QStringLiteral("Не заранее"), 0},
                               {QStringLiteral("За час"), 60},
                               {QStringLiteral("За 3 часа"), 180},
                               {QStringLiteral("За день"), 1440},
                               {QStringLiteral("За 2 дня"), 2880}},
                              shownDeadlineLead(currentMinutes), leadTimeLabel);
}

QList<SettingsChoice> autoArchiveDayChoices(int currentDays)
{
    return choicesWithCurrent(
        {{QStringLiteral("30 дней"), 30}, {QStringLiteral("60 дней"), 60}, {QStringLiteral("90 дней"), 90}}, currentDays,
        dayCountLabel);
}

QList<SettingsChoice> autoDeleteDayChoices(int currentDays)
{
    return choicesWithCurrent({{QStringLiteral("30 дней"), 30},
                               {QStringLiteral("90 дней"), 90},
                               {QStringLiteral("180 дней"), 180},
                               {QStringLiteral("Год"), 365}},
                              currentDays, dayCountLabel);
}

QString dayCountLabel(int days)
{
    return QString::number(days) + QLatin1Char(' ') + plural(days, "день", "дня", "дней");
}

QString leadTimeLabel(int minutes)
{
    if (minutes <= 0)
        return QStringLiteral("Не заранее");
    // Days are tried before hours, because whole days are whole hours too: 2880 is 2 days, 1500 is
    // 25 hours, and 90 stays in minutes.
    if (minutes % 1440 == 0)
        return QStringLiteral("За %1 %2").arg(minutes / 1440).arg(plural(minutes / 1440, "день", "дня", "дней"));
    if (minutes % 60 == 0)
        return QStringLiteral("За %1 %2").arg(minutes / 60).arg(plural(minutes / 60, "час", "часа", "часов"));
    return QStringLiteral("За %1 %2").arg(minutes).arg(plural(minutes, "минуту", "минуты", "минут"));
}

QString minutesOfDayLabel(int minutes)
{
    const int hours = std::max(minutes, 0) / 60;
    const int rest = std::max(minutes, 0) % 60;
    // Both parts are padded to two digits, so 545 gives "09:05"; hours do not wrap, so 1440 gives
    // "24:00".
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

} // namespace korvane
