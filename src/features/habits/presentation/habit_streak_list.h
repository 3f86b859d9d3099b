#pragma once

#include "features/habits/domain/habit_streak.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <memory>

class QLabel;

namespace korvane {

class KeyedWidgets;

// The best streaks, one row each, longest first; a streak keeps its row while it grows.
// Without streaks, a hint takes their place.
class HabitStreakList : public QWidget
{
public:
    explicit HabitStreakList(QWidget* parent = nullptr);
    ~HabitStreakList() override;

    void setStreaks(const QList<HabitStreak>& streaks, const QColor& colour);

private:
    std::unique_ptr<KeyedWidgets> m_rows;
    QLabel* m_empty;
};

} // namespace korvane
