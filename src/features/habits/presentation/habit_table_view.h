#pragma once

#include "features/habits/application/habit_providers.h"

#include <QAbstractScrollArea>
#include <QDate>
#include <QTimer>

namespace korvane {

// The rows of the habits table, painted rather than built from widgets: per habit a
// card with its score ring and name, then one cell per shown day (today on the left).
// Only the visible rows are painted; scores are computed once per data change.
class HabitTableView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 60;
    static constexpr int kRowGap = 6;
    static constexpr int kCellHeight = 44;
    static constexpr int kLongPressMs = 500;

    explicit HabitTableView(QWidget* parent = nullptr);

    void setHabits(const QList<HabitRow>& habits, const AllHabitMarks& marks);
    // Tests and screenshots pin the day; otherwise today comes from the clock at each paint.
    void setToday(const std::optional<QDate>& today);

    QList<QDate> shownDays() const;
    int habitCount() const { return int(m_rows.size()); }
    // Where a day cell of a row lies, in viewport coordinates.
    QRect cellRect(int row, int dayIndex) const;
    QRect rowRect(int row) const;

Q_SIGNALS:
    void cellClicked(const HabitRow& habit, const QDate& day, double value);
    void rowClicked(const QString& habitId);
    void menuRequested(const HabitRow& habit);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Row
    {
        HabitRow habit;
        HabitValues values;
        QColor color;
        double score = 0;
    };

    void updateScrollRange();
    int rowAt(const QPoint& point) const;
    int dayAt(int row, const QPoint& point) const;
    void paintRow(QPainter& painter, int rowIndex, const QRect& rect, const QList<QDate>& days) const;
    void paintCell(QPainter& painter, const Row& row, const QRect& cell, double value) const;

    QList<Row> m_rows;
    QDate m_scoredDay; // the day the rows were scored for
    std::optional<QDate> m_today;
    QTimer m_longPress;
    int m_pressedRow = -1;
    bool m_longPressFired = false;
};

} // namespace korvane
