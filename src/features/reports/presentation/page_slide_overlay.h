#pragma once

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

namespace korvane {

// Slides one page out and the next in over a page area when its tab changes: a
// picture of both pages moving sideways, laid over the area and removed at the
// end, so the real pages never move and the layout is not disturbed. Nothing
// plays under reduced motion.
class PageSlideOverlay : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSlideMs = 220;

    // `direction` +1: the new page comes in from the right (a later tab).
    static PageSlideOverlay* play(QWidget* area, const QPixmap& before, const QPixmap& after, int direction);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PageSlideOverlay(QWidget* area, QPixmap before, QPixmap after, int direction);

    QPixmap m_before;
    QPixmap m_after;
    int m_direction;
    qreal m_progress = 0;
};

} // namespace korvane
