#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace korvane {

// The keyboard-focus halo of a control: while focus is on the control or inside it, an
// accent halo (the focus-ring shadow) surrounds it, fading in and out. The halo is its
// own see-through widget on top of the window, so containers that end at the control's
// edge do not cut it off; it is clipped only by scroll areas. The control owns its ring.
class FocusRing : public QWidget
{
    Q_OBJECT

public:
    static FocusRing* attach(QWidget* control, double radius = 8);
    // The ring attached to `control`, if any.
    static FocusRing* of(const QWidget* control);

    bool focused() const { return m_focused; }
    // 0..1: how far the halo has faded in.
    double strength() const { return m_strength; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FocusRing(QWidget* control, double radius);
    void onFocusChanged(QWidget* now);
    void setFocused(bool focused);
    void follow();
    void watchAncestors(bool watch);

    QPointer<QWidget> m_control;
    double m_radius;
    bool m_focused = false;
    double m_strength = 0;
    QVariantAnimation* m_animation;
    QList<QPointer<QWidget>> m_watched;
};

} // namespace korvane
