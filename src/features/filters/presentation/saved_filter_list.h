#pragma once

#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <functional>

class QTimer;
class QVBoxLayout;

namespace korvane {

class FilterRow;

// The saved filters in their order; a row is dragged to a new place after a long
// press.
class SavedFilterList : public QWidget
{
public:
    // Stores the new order; false when that failed (the rows then stay as they were).
    using Reordered = std::function<bool(const QStringList& ids)>;

    SavedFilterList(Reordered onReordered, std::function<void()> onDragEnded, QWidget* parent);

    // The rows in this order: kept ones move, new ones join, and those left out go
    // after the current event (one may hold the focus or the click that led here).
    void setRows(const QStringList& ids, const QList<FilterRow*>& rows);

    FilterRow* rowOf(const QString& id) const;
    const QStringList& ids() const { return m_ids; }
    // A row is being dragged: the list must not be rebuilt under the drag.
    bool isDragging() const { return m_dragRunning; }

    // The gap a drop at `y` lands in: 0 above the first row, the size below the last.
    int gapAt(int y) const;
    void drop(int from, int gap);
    // Puts the same rows in the new order; none is deleted or made anew.
    void moveRows(const QStringList& order);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void startDrag();

    QVBoxLayout* m_column;
    Reordered m_onReordered;
    std::function<void()> m_onDragEnded;
    QTimer* m_pressTimer;
    QStringList m_ids;
    QList<FilterRow*> m_rows;
    int m_pressed = -1;
    QPoint m_pressPos;
    bool m_dragStarted = false;
    bool m_dragRunning = false;
    int m_dropGap = -1;
};

} // namespace korvane
