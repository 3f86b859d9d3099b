#pragma once

#include <QPointer>
#include <QWidget>

class QFocusEvent;
class QKeyEvent;
class QVariantAnimation;

namespace korvane {

// The keyboard-focus halo of a control: while focus is on the control or inside it, an
// accent halo (the focus-ring shadow) surrounds it, fading in and out. The halo shows
// for focus a person moves with the keyboard, and for focus code moves while the
// person is at the keyboard; not for a click, nor for the control a window or dialog
// focuses first when it opens, until the person presses a key there. A window that
// comes back shows the halo it had. The halo is its own see-through widget on top of
// the window, so containers that end at the control's edge do not cut it off; it is
// clipped only by scroll areas. The control owns its ring.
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
    void noteFocusEvent(QFocusEvent* event);
    void noteKeyAtControl(const QKeyEvent* key);

    bool m_focused = false;
    // Whether the way focus last came to the control itself asks for the halo.
    bool m_focusWanted = false;
    double m_strength = 0;
    QVariantAnimation* m_animation;
    QList<QPointer<QWidget>> m_watched;
};

} // namespace korvane
