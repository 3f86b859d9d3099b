#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

namespace korvane {

// Sideways swipes over a tabbed area on narrow windows: a quick, mostly horizontal
// drag asks for the next tab (to the left) or the previous one (to the right).
// It watches the pointer over the area and everything inside it (the feed's rows
// take the presses themselves), and swallows the release of a recognised swipe so
// the row under it does not also take it as a tap.
class TabSwipeDetector : public QObject
{
    Q_OBJECT

public:
    static constexpr int kNarrowWidth = 700;
    static constexpr int kMinDistance = 48;
    static constexpr double kMinVelocity = 300; // px per second

    explicit TabSwipeDetector(QWidget* area);
    ~TabSwipeDetector() override;

    // +1 next tab, −1 previous, 0 no swipe: `dx`, `dy` the drag, `ms` its time,
    // `width` the area's width (a drag across a third of it counts however slow).
    static int stepFor(int dx, int dy, qint64 ms, int width);

Q_SIGNALS:
    void swiped(int step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isNarrow() const;

    QPointer<QWidget> m_area;
    bool m_tracking = false;
    QPoint m_pressGlobal;
    QElapsedTimer m_pressTime;
};

} // namespace korvane
