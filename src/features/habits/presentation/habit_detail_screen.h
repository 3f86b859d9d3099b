#pragma once

#include "features/habits/application/habit_providers.h"

#include <QDate>
#include <QWidget>

#include <memory>
#include <optional>

class QScrollArea;

namespace korvane {

class AppIconButton;
class AppLabel;
class HabitController;
class HabitDetailCards;

// "/habits/:id": one habit with its header, overview, score chart, history, the last
// 20 weeks, its best streaks and the weekday frequency. It follows the habit and its
// marks live, in place; edit, archive and delete sit in its bar.
class HabitDetailScreen : public QWidget
{
    Q_OBJECT

public:
    HabitDetailScreen(ProviderScope& scope, const QString& habitId, QWidget* parent = nullptr);

    // Tests and screenshots pin the day; otherwise it comes from the clock at each refresh.
    void setToday(const std::optional<QDate>& today);
    void setScorePeriod(int days);
    void setHistoryByMonth(bool byMonth);
    int scorePeriod() const { return m_period; }
    bool historyByMonth() const { return m_byMonth; }

    void archiveOrRestore();
    void confirmDelete();

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    void refresh();
    void scheduleRefresh();
    QWidget* buildBar();
    void showMoreMenu();
    QDate today() const;

    ProviderScope& m_scope;
    HabitController& m_controller;
    QString m_id;
    std::shared_ptr<LiveValue<std::optional<HabitRow>>> m_habit;
    std::shared_ptr<LiveValue<HabitValues>> m_marks;
    std::optional<QDate> m_today;
    int m_period = 7;
    bool m_byMonth = true;
    bool m_refreshPending = false;
    AppLabel* m_title = nullptr;
    AppIconButton* m_edit = nullptr;
    AppIconButton* m_more = nullptr;
    HabitDetailCards* m_cards = nullptr;
    QScrollArea* m_scroll = nullptr;
};

} // namespace korvane
