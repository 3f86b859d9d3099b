/*
 * Holds the content in a card at the bottom and moves that card by one number, m_offset, the
 * pixels it is below its place. Drags and the animation change it through setOffset(), and
 * placeCard() then sets the geometry and repaints the background, which the sheet draws itself.
 * Handle events arrive through a filter on the card and lead to dragBy() and release(), which
 * closes the sheet or slides it back. Once close() has begun, these two and further close() calls
 * return at once.
 */
#include "features/overlay/presentation/overlay_sheet.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_motion.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace korvane {

OverlaySheet::OverlaySheet(QWidget* content, Options options, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_card(new QWidget(this))
    , m_options(options)
    , m_onClose(std::move(onClose))
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("overlaySheet"));
    m_card->setObjectName(QStringLiteral("overlaySheetCard"));
    auto* layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(0, m_options.handle ? kHandleStripHeight : 0, 0, 0);
    // The layout makes the card the content's parent, so the content is deleted along with the
    // sheet.
    layout->addWidget(m_content);
    m_card->installEventFilter(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setOffset(value.toDouble()); });
}

int OverlaySheet::cardHeight() const
{
    // Never taller than the window, so the top stays on screen.
    const int wanted = m_card->sizeHint().height();
    return height() > 0 ? std::min(wanted, height()) : wanted;
}

QRect OverlaySheet::cardGeometry() const
{
    const int cardHeightNow = cardHeight();
    // At most the window's height below its place: then it is out of sight.
    const int shift = int(std::round(std::min(m_offset, double(std::max(height(), cardHeightNow)))));
    // With a window 600 high, a card of 400 and an offset of 150, the top is at 600 - 400 + 150 =
    // 350. An offset of 900 is cut to 600, which puts the top at 800.
    return QRect(0, height() - cardHeightNow + shift, width(), cardHeightNow);
}

QSize OverlaySheet::sizeHint() const
{
    return m_card->sizeHint();
}

bool OverlaySheet::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void OverlaySheet::placeCard()
{
    m_card->setGeometry(cardGeometry());
    update();
}

void OverlaySheet::setOffset(double offset)
{
    m_offset = std::max(0.0, offset);
    placeCard();
}

void OverlaySheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCard();
}

void OverlaySheet::slideTo(double target, int durationMs, const QEasingCurve& curve)
{
    m_animation->stop();
    const int duration = AppMotion::of(durationMs);
    // Jumps without starting the animation, so isAnimating() stays false; close() relies on that
    // to choose when to call back.
    if (duration <= 0) {
        setOffset(target);
        return;
    }
    // Starts from the present offset, so interrupting another slide causes no jump.
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(target);
    m_animation->setDuration(duration);
    m_animation->setEasingCurve(curve);
    m_animation->start();
}

void OverlaySheet::open()
{
    // From fully below its place.
    const int from = std::max(cardHeight(), height());
    if (AppMotion::reduced()) {
        setOffset(0);
        return;
    }
    setOffset(from);
    slideTo(0, kEnterMs, QEasingCurve::OutCubic);
}

void OverlaySheet::dragBy(double dy)
{
    if (m_closing)
        return;
    m_dragging = true;
    // A slide still running would overwrite the dragged offset at its next step.
    m_animation->stop();
    // Follows the pointer at once; never above its place.
    setOffset(m_offset + dy);
}

void OverlaySheet::release(double velocity)
{
    if (m_closing)
        return;
    m_dragging = false;
    // Either one is enough: 130 pixels at rest closes, and so do 10 pixels at 800 per second.
    // Exactly 120 pixels at 700 per second slides back.
    if (m_offset > kCloseDistance || velocity > kCloseSpeed) {
        close();
        return;
    }
    slideTo(0, kSpringBackMs, QEasingCurve::OutCubic);
}

void OverlaySheet::close()
{
    if (m_closing)
        return;
    m_closing = true;
    m_dragging = false;
    // From where it is now: a drag or the entrance may have moved it.
    slideTo(std::max(cardHeight(), height()), kExitMs, m_options.exitCurve);
    const QPointer<OverlaySheet> self(this);
    const auto finish = [self] {
        if (self && self->m_onClose)
            self->m_onClose();
    };
    // In all three branches the callback runs after close() has returned. By default that is 170
    // ms in, while the 200 ms slide is still going; a negative delay waits for the slide to end,
    // or for the next event loop turn when nothing slides.
    if (m_options.closeCallDelayMs >= 0) {
        QTimer::singleShot(AppMotion::reduced() ? 0 : m_options.closeCallDelayMs, this, finish);
    } else if (isAnimating()) {
        connect(m_animation, &QVariantAnimation::finished, this, finish, Qt::SingleShotConnection);
    } else {
        QTimer::singleShot(0, this, finish);
    }
}

void OverlaySheet::mousePressEvent(QMouseEvent* event)
{
    // The area around the card: a press there closes the sheet.
    if (!cardGeometry().contains(event->position().toPoint()))
        close();
    event->accept();
}

bool OverlaySheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_card)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::LayoutRequest) {
        // After the card's layout has taken the request.
        QTimer::singleShot(0, this, [this] {
            placeCard();
            Q_EMIT cardResized();
        });
        return false;
    }
    if (!m_options.handle)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton || press->position().y() >= kHandleStripHeight)
            break;
        m_dragging = true;
        m_animation->stop();
        // Global, because the card moves along with the pointer and a position inside it would
        // hardly change.
        m_lastY = press->globalPosition().y();
        m_velocity = 0;
        m_moveClock.start();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_dragging)
            break;
        const double y = static_cast<QMouseEvent*>(event)->globalPosition().y();
        // At least 1 ms, so two moves within the same millisecond do not divide by zero. 12 pixels
        // in 16 ms give 750 per second, enough to close.
        const qint64 elapsed = std::max<qint64>(1, m_moveClock.restart());
        m_velocity = (y - m_lastY) * 1000.0 / double(elapsed);
        dragBy(y - m_lastY);
        m_lastY = y;
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_dragging)
            break;
        // A pause before letting go is no fling.
        release(m_moveClock.elapsed() > 100 ? 0 : m_velocity);
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void OverlaySheet::paintEvent(QPaintEvent*)
{
    if (!m_options.card)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on whole pixels instead of spreading it over
    // two.
    const QRectF card = QRectF(cardGeometry()).adjusted(0.5, 0.5, -0.5, 0);
    // Rounded at the top; the bottom sits on the screen's edge.
    QPainterPath path;
    // The rectangle overlaps the rounded one to square off its lower corners. Under the default
    // odd-even rule that overlap would be a hole; simplified() then removes the inner edges the
    // pen would draw.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(card, kRadius, kRadius);
    path.addRect(card.adjusted(0, kRadius, 0, 0));
    painter.fillPath(path.simplified(), AppColors::color(m_options.fill));
    painter.setPen(AppColors::border());
    painter.drawPath(path.simplified());
    if (!m_options.handle)
        return;
    QColor bar = AppColors::textMuted();
    bar.setAlphaF(0.5);
    // Centred in the strip: (28 - 4) / 2 = 12 pixels below the card's top.
    const QRectF handle(card.center().x() - kHandleWidth / 2.0, card.top() + (kHandleStripHeight - kHandleHeight) / 2.0,
                        kHandleWidth, kHandleHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bar);
    painter.drawRoundedRect(handle, 2, 2);
}

} // namespace korvane
