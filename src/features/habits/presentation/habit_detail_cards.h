#pragma once

#include "database/tables/habits_table.h"
#include "features/habits/domain/habit_stats.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;

namespace korvane {

class HabitCalendarView;
class HabitCard;
class HabitChartView;
class HabitStreakList;
class KeyedWidgets;

// The cards of a habit's page: header, overview, score, history, calendar, best streaks
// and weekday frequency. They are made once and take each new state in place, so a
// live change keeps focus, an open drop-down and the reading position.
class HabitDetailCards : public QWidget
{
    Q_OBJECT

public:
    explicit HabitDetailCards(QWidget* parent = nullptr);
    ~HabitDetailCards() override;

    void showHabit(const HabitRow& habit, const HabitValues& marks, const QDate& today, int period, bool byMonth);

Q_SIGNALS:
    void scorePeriodChosen(int days);
    void historyByMonthChosen(bool byMonth);

private:
    void showHeader(const HabitRow& habit, const QColor& colour);
    void showOverview(const HabitValues& series, const HabitValues& completion, const QDate& today, const QColor& colour);
    void showScore(const HabitValues& series, const QDate& today, int period, const QColor& colour);
    void showHistory(const HabitRow& habit, const HabitValues& marks, const HabitValues& completion, bool byMonth,
                     const QColor& colour);
    void showFrequency(const HabitValues& completion, const QDate& today, const QColor& colour);

    QList<HabitCard*> m_cards;
    QLabel* m_question;
    std::unique_ptr<KeyedWidgets> m_chips;
    QLabel* m_notes;
    HabitChartView* m_ring;
    QList<QLabel*> m_stats;
    QLabel* m_noScore;
    HabitChartView* m_scoreChart;
    QComboBox* m_period;
    QLabel* m_noHistory;
    HabitChartView* m_historyChart;
    QComboBox* m_grouping;
    HabitCalendarView* m_calendar;
    HabitStreakList* m_streaks;
    HabitChartView* m_frequencyChart;
};

} // namespace korvane
