#pragma once

#include "features/navigation/domain/task_drag_payload.h"

#include <QDate>
#include <QSet>
#include <QWidget>

#include <functional>

namespace korvane {

// Seven Monday-first day buttons of the upcoming screen: today ringed, the selected
// day filled, a dot under days with tasks. A swipe pages by week; each day takes
// dropped tasks not already due that day.
class WeekStrip : public QWidget
{
    Q_OBJECT

public:
    explicit WeekStrip(QWidget* parent = nullptr);

    void setState(const QDate& weekStart, const QDate& selected, const QDate& today, const QSet<QDate>& daysWithTasks);
    void setDropHandler(std::function<void(const DraggedTask&, const QDate&)> onDrop) { m_onDrop = std::move(onDrop); }
    QDate dayAt(const QPoint& pos) const;
    QDate weekStart() const { return m_weekStart; }
    const QSet<QDate>& daysWithTasks() const { return m_daysWithTasks; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void daySelected(const QDate& day);
    void weekShifted(int weeks);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QDate m_weekStart;
    QDate m_selected;
    QDate m_today;
    QSet<QDate> m_daysWithTasks;
    QDate m_dropHover;
    QPoint m_pressPos;
    qint64 m_pressMs = 0;
    std::function<void(const DraggedTask&, const QDate&)> m_onDrop;
};

} // namespace korvane
