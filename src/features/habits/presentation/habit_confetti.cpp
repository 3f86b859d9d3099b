/*
 * Plays a short burst of coloured pieces over a whole window. showHabitConfetti decides whether a
 * burst may run and creates the overlay; the constructor draws the random values for the pieces up
 * front and starts a single animation. After that only m_t changes: each tick stores it and asks
 * for a repaint, and paintEvent works out place, rotation and fade from it, so nothing is kept per
 * piece between frames.
 */
#include "features/habits/presentation/habit_confetti.h"

#include "shared/theme/app_motion.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace korvane {

ConfettiPiece ConfettiPiece::fromDraws(double u1, double u2, double u3, double u4, double u5, double u6)
{
    constexpr double pi = std::numbers::pi;
    // u2 = 0.5 gives −π/2, straight up, and the extremes lie 0.45π to either side, so pieces set
    // off upward. The other ranges are origin 0.25 to 0.75, distance 220 to 480, size 4 to 9 and
    // spin −5 to 5 radians.
    return {u1 * 0.5 + 0.25, (u2 - 0.5) * pi * 0.9 - pi / 2, u3 * 260 + 220, u4 * 5 + 4, (u5 - 0.5) * 10, u6};
}

ConfettiPiece ConfettiPiece::random(std::mt19937& generator)
{
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    // Drawn one statement at a time because C++ leaves the order of evaluating function arguments
    // open; inside the call, one seed could give different pieces.
    const double u1 = draw(generator);
    const double u2 = draw(generator);
    const double u3 = draw(generator);
    const double u4 = draw(generator);
    const double u5 = draw(generator);
    const double u6 = draw(generator);
    return fromDraws(u1, u2, u3, u4, u5, u6);
}

QPointF ConfettiPiece::positionAt(double t, const QSizeF& screen) const
{
    const double w = screen.width();
    const double h = screen.height();
    // On a width of 800, origin 0.25 starts at −0.25 × 800 × 0.5 + 400 = 300. The t² term pulls
    // pieces down ever faster.
    return {(origin - 0.5) * w * 0.5 + w / 2 + std::cos(angle) * distance * t,
            std::sin(angle) * distance * t + 0.22 * h + 340 * t * t};
}

ConfettiBurst::ConfettiBurst(const QColor& color, QWidget* window)
    : QWidget(window)
    , m_color(color)
    , m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(window->rect());
    std::mt19937 generator{std::random_device{}()};
    for (int i = 0; i < kPieceCount; ++i)
        m_pieces.append(ConfettiPiece::random(generator));
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kDurationMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_t = value.toDouble();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
    raise();
    show();
    m_animation->start();
}

void ConfettiBurst::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double opacity = std::clamp(1.0 - m_t, 0.0, 1.0);
    for (const ConfettiPiece& piece : m_pieces) {
        // The burst colour blended toward white by tint × 0.5.
        const double white = piece.tint * 0.5;
        QColor colour = QColor::fromRgbF(float(m_color.redF() + (1 - m_color.redF()) * white),
                                         float(m_color.greenF() + (1 - m_color.greenF()) * white),
                                         float(m_color.blueF() + (1 - m_color.blueF()) * white));
        colour.setAlphaF(float(opacity));
        painter.save();
        // Moving before rotating makes each piece turn about its own centre.
        painter.translate(piece.positionAt(m_t, size()));
        painter.rotate(piece.spin * m_t * 180.0 / std::numbers::pi);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(-piece.size / 2, -piece.size * 0.3, piece.size, piece.size * 0.6), 1.5, 1.5);
        painter.restore();
    }
}

ConfettiBurst* showHabitConfetti(QWidget* context, const QColor& color)
{
    if (!context || AppMotion::reduced())
        return nullptr;
    QWidget* window = context->window();
    if (!window)
        return nullptr;
    return new ConfettiBurst(color, window);
}

} // namespace korvane
