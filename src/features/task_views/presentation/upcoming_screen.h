#pragma once

#include "features/task_views/presentation/task_page.h"
#include "features/task_views/presentation/upcoming_feed_follower.h"

#include <QDateTime>
#include <QMap>

#include <optional>

class QAbstractButton;
class QLabel;

namespace korvane {

class NextTurnCall;
class TaskScreenSources;
class WeekStrip;
struct DraggedTask;
struct UpcomingItemPosition;
template<typename T>
class LiveValue;

// "Предстоящее": the overdue block, one block per day for 540 days and "Позже", in one
// virtualised list (only the rows on screen are painted). The week strip and the feed
// follow each other: choosing a day scrolls to it (and pins it for 3 s, and while it is
// on screen, unless the user scrolls by hand), scrolling selects the day at the top. Tasks dropped on a day or a week-strip
// button move there with undo.
class UpcomingScreen : public TaskPage
{
    Q_OBJECT

public:
    explicit UpcomingScreen(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent = nullptr);
    ~UpcomingScreen() override;

    QDate selectedDay() const { return m_selected; }
    // The feed's rows are still being made: its first days are shown and the rest is due.
    bool isFilling() const { return m_filling || m_aheadRows; }
    void selectDay(const QDate& day);
    void rescheduleByDrag(const DraggedTask& task, const QDate& day);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    // Before the upcoming list is in: the feed's first rows, from the overdue tasks
    // and the upcoming tasks of the first days read at once; false when it cannot.
    bool showFirstDays(const QList<TaskEntry>& overdue, const QMap<QDate, QList<CheckItemWithTask>>& subtasks,
                       const TaskRowContext& context);
    // Once the builder has placed every task: the first rows handed to the list.
    void startRows();
    // The feed's tasks placed and then its rows after its first screenful, a stretch
    // per event-loop turn.
    void fillMore();
    void finishFilling();
    // Makes a list's change on the feed's rows where they stand; false: a full build follows.
    bool followInPlace(const LiveValue<QList<TaskEntry>>& tasks, const TaskListChange& change);
    void refreshHeader();
    // Pins the chosen day and selects it; `scroll` also brings its block to the top.
    void chooseDay(const QDate& day, bool scroll);
    void followScroll(bool byHand);
    // The feed's items on screen, as fractions of the viewport's height.
    QList<UpcomingItemPosition> itemPositions() const;
    int itemOfRow(int row) const;
    void onHeaderAction(const QString& key, int action);
    void publish();
    void showMonthPicker();

    TaskScreenSources* m_sources;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> m_upcoming;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> m_overdue;
    std::shared_ptr<LiveValue<QMap<QDateTime, QList<CheckItemWithTask>>>> m_subtasks;
    QDate m_today;
    QDate m_selected;
    QDate m_weekStart;
    bool m_overdueCollapsed = false;
    // Day blocks have an add row from 900 px: the feed was last built for this.
    bool m_feedWide = false;
    UpcomingFeedFollower m_feed;
    // Makes the rest of the feed's rows while they are shown a stretch at a time.
    std::unique_ptr<UpcomingFeedBuilder> m_filling;
    // The rows the builder hands over first (all of them: none).
    std::optional<int> m_firstRows;
    // The feed's first days shown before the upcoming list was in: the whole feed's
    // first rows, which stay when it is built.
    std::optional<QList<TaskListRow>> m_aheadRows;
    NextTurnCall* m_fillNext;
    QDateTime m_quietUntil;
    std::optional<QDate> m_pinned;
    QDateTime m_pinnedUntil;
    QWidget* m_monthRow;
    QAbstractButton* m_month;
    QAbstractButton* m_todayButton;
    WeekStrip* m_strip;
};

} // namespace korvane
