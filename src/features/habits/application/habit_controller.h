#pragma once

#include "features/habits/domain/habit_frequency.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

class ProviderScope;

// What the habit form fills in. The type (yes/no or measurable) is fixed at creation.
struct HabitDraft
{
    QString name;
    QString question;
    QString color = QStringLiteral("#14B8A6");
    bool measurable = false;
    QString unit;
    double target = 0;
    bool atMost = false;
    HabitFrequency frequency;
    std::optional<qint64> reminderMinutes;
    QString notes;
};

// The one place where screens change habits and their day marks. Every change asks for
// a widget snapshot and, for a named habit, re-plans its reminder as a side job.
// Refusals (a blank or too long name, a value that is no number) are UserFacingErrors.
class HabitController
{
public:
    static constexpr int kMaxNameLength = 200;

    explicit HabitController(ProviderScope& scope)
        : m_scope(scope)
    {
    }

    QString createHabit(const HabitDraft& draft);
    void updateHabit(const QString& id, const HabitDraft& draft);
    void setArchived(const QString& id, bool archived);
    void deleteHabit(const QString& id);
    // Marks an empty day done or clears a done one; returns whether the day is now done.
    bool toggleMark(const QDateTime& day, const QString& habitId, double currentValue);
    // A value of 0 or less clears the day.
    void setValue(const QDateTime& day, const QString& habitId, double value);

private:
    void afterMutation(const std::optional<QString>& habitId);

    ProviderScope& m_scope;
};

} // namespace korvane
