#pragma once

#include "features/habits/domain/habit_stats.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QWidget>

class QScrollArea;

namespace korvane {

// Twenty weeks of day cells, oldest on the left, then the weekday names.
class HabitCalendarView : public QWidget
{
public:
    static constexpr int kCell = 26;

    explicit HabitCalendarView(QWidget* parent = nullptr);

    void setData(const HabitValues& completion, const QDate& today, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static int headerHeight() { return 18; }

    HabitValues m_completion;
    QDate m_today;
    QColor m_colour;
    QList<QDate> m_mondays;
};

// The calendar in a sideways scroll that starts at the current week, at its right end,
// and stays at the end across resizes unless the user scrolled back.
QScrollArea* makeHabitCalendarScroll(HabitCalendarView* calendar);

} // namespace korvane
