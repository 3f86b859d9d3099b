#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <random>

class QVariantAnimation;

namespace korvane {

// One piece of a confetti burst, from six uniform draws in [0, 1).
struct ConfettiPiece
{
    double origin = 0.5;   // horizontal start, share of the width
    double angle = 0;      // direction of flight in radians; −π/2 is straight up
    double distance = 0;   // flown over the whole burst
    double size = 0;       // width; the height is 0.6 × the width
    double spin = 0;       // rotation over the whole burst
    double tint = 0;       // share of white mixed in (× 0.5)

    static ConfettiPiece fromDraws(double u1, double u2, double u3, double u4, double u5, double u6);
    static ConfettiPiece random(std::mt19937& generator);
    // Where the piece's centre is at animation value t on a W × H screen.
    QPointF positionAt(double t, const QSizeF& screen) const;
};

// A 900 ms burst over the whole window that ignores the pointer and removes itself.
class ConfettiBurst : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPieceCount = 26;
    static constexpr int kDurationMs = 900;

    ConfettiBurst(const QColor& color, QWidget* window);

    const QList<ConfettiPiece>& pieces() const { return m_pieces; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QList<ConfettiPiece> m_pieces;
    QVariantAnimation* m_animation;
    double m_t = 0;
};

// Plays one burst over the window of `context`, unless the desktop asks for less motion.
// Returns the burst, or nullptr when none was shown.
ConfettiBurst* showHabitConfetti(QWidget* context, const QColor& color);

} // namespace korvane
