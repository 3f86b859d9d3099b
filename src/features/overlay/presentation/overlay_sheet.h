#pragma once

#include "shared/theme/app_colors.h"

#include <QElapsedTimer>
#include <QEasingCurve>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace korvane {

// The overlay's one sheet on its transparent window: the card sits at the bottom,
// slides up when it opens and down when it closes (at once under reduced motion),
// and a press on the area around it closes it. With a handle, the strip at the
// card's top drags it down: let go past kCloseDistance, or faster than
// kCloseSpeed, it closes; otherwise it slides back. It closes once; `onClose` runs
// kCloseCallDelayMs after the close began.
class OverlaySheet : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHandleStripHeight = 28;
    static constexpr int kHandleWidth = 36;
    static constexpr int kHandleHeight = 4;
    static constexpr int kRadius = 16;
    static constexpr double kCloseDistance = 120;
    static constexpr double kCloseSpeed = 700;
    static constexpr int kEnterMs = 250;
    static constexpr int kSpringBackMs = 200;
    static constexpr int kExitMs = 200;
    static constexpr int kCloseCallDelayMs = 170;

    struct Options
    {
        // The drag handle and its strip; a sheet that drags itself has none.
        bool handle = true;
        // The card's background is drawn here; a sheet that draws its own has none.
        bool card = true;
        // The card's fill: the raised surface of a form, or the page colour the main
        // window's task sheet has.
        AppColorToken fill = AppColorToken::BgElevated;
        QEasingCurve exitCurve = QEasingCurve::OutCubic;
        // When `onClose` runs after the close began; at the end of the slide when negative.
        int closeCallDelayMs = kCloseCallDelayMs;
    };

    OverlaySheet(QWidget* content, Options options, std::function<void()> onClose, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // The card's place in this widget, moved down by the offset.
    QRect cardGeometry() const;
    // How far the card is below its place, in pixels.
    double offset() const { return m_offset; }
    bool isDragging() const { return m_dragging; }
    bool isClosing() const { return m_closing; }
    bool isAnimating() const;

    // The entrance; the constructor does not start it.
    void open();
    // What the handle's drag does, callable for tests: move by pixels (downward
    // positive), then let go at a speed in pixels per second (downward positive).
    void dragBy(double dy);
    void release(double velocity);
    void close();

    QSize sizeHint() const override;

Q_SIGNALS:
    // The card's content asked for another size.
    void cardResized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int cardHeight() const;
    void placeCard();
    void setOffset(double offset);
    void slideTo(double target, int durationMs, const QEasingCurve& curve);

    QWidget* m_content;
    QWidget* m_card;
    Options m_options;
    std::function<void()> m_onClose;
    QVariantAnimation* m_animation;
    double m_offset = 0;
    bool m_dragging = false;
    bool m_closing = false;
    double m_lastY = 0;
    double m_velocity = 0;
    QElapsedTimer m_moveClock;
};

} // namespace korvane
