#pragma once

#include <QGraphicsEffect>
#include <QPointer>

class QVariantAnimation;

namespace korvane {

// The keyboard-focus halo of a control: while focus is on the control or inside it, an
// accent halo (the focus-ring shadow) is drawn around it, fading in and out. Drawn as a
// graphics effect so the halo can extend past the control's own rectangle without
// changing its size in layouts. The control owns its ring.
class FocusRing : public QGraphicsEffect
{
    Q_OBJECT

public:
    static FocusRing* attach(QWidget* control, double radius = 8);

    bool focused() const { return m_focused; }
    // 0..1: how far the halo has faded in.
    double strength() const { return m_strength; }

protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* painter) override;

private:
    FocusRing(QWidget* control, double radius);
    void onFocusChanged(QWidget* now);
    void setFocused(bool focused);

    QPointer<QWidget> m_control;
    double m_radius;
    bool m_focused = false;
    double m_strength = 0;
    QVariantAnimation* m_animation;
};

} // namespace korvane
