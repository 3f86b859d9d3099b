#pragma once

#include "features/habits/application/habit_providers.h"

#include <QWidget>

#include <memory>

class QStackedLayout;

namespace korvane {

class AppLabel;
class HabitController;
class HabitTableHeader;
class HabitTableView;

// "/habits": the active habits, or the archived ones, as a table of recent days.
// A cell marks the day (or asks for the amount), a row opens the habit, a long press
// or right click opens its menu, and "+" asks for the kind of a new habit.
class HabitsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit HabitsScreen(ProviderScope& scope, QWidget* parent = nullptr);

    bool showsArchived() const { return m_showArchived; }
    void setShowArchived(bool archived);
    HabitTableView* table() const { return m_table; }

    void addHabit();
    void openMenu(const HabitRow& habit);
    void onCellClicked(const HabitRow& habit, const QDate& day, double value);

Q_SIGNALS:
    void navigationRequested(const QString& location);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeContent();
    QWidget* buildHeader();
    void watchHabits();
    void refresh();
    void askForValue(const HabitRow& habit, const QDate& day, double value);
    void archive(const HabitRow& habit);
    void remove(const HabitRow& habit);
    void showFailure(const std::exception& failure);

    ProviderScope& m_scope;
    HabitController& m_controller;
    bool m_showArchived = false;
    std::shared_ptr<LiveValue<QList<HabitRow>>> m_habits;
    std::shared_ptr<LiveValue<AllHabitMarks>> m_marks;
    QMetaObject::Connection m_habitsConnection;
    QWidget* m_content = nullptr;
    AppLabel* m_title = nullptr;
    QStackedLayout* m_body = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_error = nullptr;
    QWidget* m_emptyActive = nullptr;
    QWidget* m_emptyArchive = nullptr;
    QWidget* m_tablePage = nullptr;
    HabitTableHeader* m_header = nullptr;
    HabitTableView* m_table = nullptr;
};

} // namespace korvane
