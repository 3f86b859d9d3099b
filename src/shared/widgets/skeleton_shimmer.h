#pragma once

#include <QWidget>

class QVariantAnimation;

namespace korvane {

// Base of the loading placeholders: paints its shapes at a gently pulsing opacity
// (0.55 to 1 and back, 1400 ms each way) while on screen, or at a still 0.7 when the
// desktop asks for reduced motion. Follows changes of that request while shown.
class SkeletonShimmer : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kStillOpacity = 0.7;

    explicit SkeletonShimmer(QWidget* parent = nullptr);

    double opacity() const;
    bool isPulsing() const;

protected:
    virtual void paintPlaceholder(QPainter& painter) = 0;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // Filled rounded shapes in the bar colour (surfaceHover).
    static void paintBlock(QPainter& painter, const QRectF& box, double radius);
    // A round dot at the left of `inner`, 12 of space, and a bar filling the rest, both
    // centred vertically.
    static void paintDotAndBar(QPainter& painter, const QRectF& inner, double dot, double barHeight);
    // The placeholder's own box in surface, optionally outlined in borderMuted.
    static void paintBox(QPainter& painter, const QRectF& box, double radius, bool outlined);

private:
    void followMotionSetting(bool reduced);

    QVariantAnimation* m_animation;
};

} // namespace korvane
