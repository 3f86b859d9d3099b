#include "shared/widgets/draggable_sheet_frame.h"

#include "shared/theme/app_motion.h"
#include "shared/widgets/sheet_grip.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

constexpr int kSettleMs = 200;
// A sheet dragged this close to nothing is gone, whatever the release would say.
constexpr double kGoneSize = 0.01;
// Before the sheet is in a window its height is a guess; it is set again when shown.
constexpr double kUnplacedHeight = 800;
// A pointer held still this long before letting go throws nothing.
constexpr qint64 kStillMs = 100;

} // namespace

DraggableSheetFrame::DraggableSheetFrame(const DraggableSheetSizes& sizes, QWidget* parent)
    : QWidget(parent)
    , m_sizes(sizes)
    , m_size(sizes.opening())
    , m_grip(new SheetGrip(this))
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("draggableSheet"));
    m_grip->installEventFilter(this);
    m_animation->setDuration(kSettleMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (!m_dismissing)
            setSize(value.toDouble());
    });
    applyHeight();
}

void DraggableSheetFrame::setContent(QWidget* content)
{
    // Children are placed by hand: a layout would hand the sheet its content's height
    // instead of the height the user dragged it to.
    m_content = content;
    content->setParent(this);
    content->setGeometry(0, SheetGrip::kHeight, width(), std::max(0, height() - SheetGrip::kHeight));
    content->show();
}

QSize DraggableSheetFrame::sizeHint() const
{
    return {390, std::max(SheetGrip::kHeight, int(std::round(availableHeight() * m_size)))};
}

double DraggableSheetFrame::availableHeight() const
{
    const QWidget* host = window();
    return host && host != this ? host->height() : kUnplacedHeight;
}

void DraggableSheetFrame::setSize(double size)
{
    m_size = std::clamp(size, m_sizes.dragFloor(), std::max(m_sizes.dragFloor(), m_sizes.maximum));
    applyHeight();
    // Mid-drag the release decides; a sheet coming back from a refused close passes
    // through small sizes on its way up.
    if (m_sizes.closesByDrag && m_size <= kGoneSize && !m_dragging
        && m_animation->state() != QAbstractAnimation::Running)
        requestClose();
}

void DraggableSheetFrame::applyHeight()
{
    const int height = std::max(SheetGrip::kHeight, int(std::round(availableHeight() * m_size)));
    if (height == minimumHeight() && height == maximumHeight())
        return;
    setFixedHeight(height);
    // The sheet that holds this frame fits itself to it at once, not a frame later.
    QEvent request(QEvent::LayoutRequest);
    QApplication::sendEvent(this, &request);
}

void DraggableSheetFrame::dragBy(double dy)
{
    if (m_dismissing)
        return;
    m_animation->stop();
    setSize(m_size - dy / availableHeight());
}

void DraggableSheetFrame::release(double velocity)
{
    if (m_dismissing)
        return;
    const DraggableSheetSettle settled = settle(m_size, velocity);
    if (settled.close)
        requestClose();
    else
        animateTo(settled.size);
}

DraggableSheetSettle DraggableSheetFrame::settle(double size, double velocity) const
{
    return settleReleasedSheet(m_sizes, size, velocity);
}

void DraggableSheetFrame::animateTo(double target)
{
    m_animation->stop();
    if (AppMotion::reduced()) {
        setSize(target);
        return;
    }
    m_animation->setStartValue(m_size);
    m_animation->setEndValue(target);
    m_animation->start();
}

void DraggableSheetFrame::requestClose()
{
    if (m_reported)
        return;
    if (m_closeGuard && !m_closeGuard()) {
        // The content keeps the sheet (it says why): back to where it opened.
        animateTo(m_sizes.initial);
        return;
    }
    m_dismissing = true;
    m_reported = true;
    m_animation->stop();
    // Never remove the sheet in the middle of a layout pass: the next turn of the loop.
    QTimer::singleShot(0, this, [this] { Q_EMIT closeRequested(); });
}

void DraggableSheetFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window's height is known only now; follow it from here on.
    if (m_watchedWindow != window() && window() != this) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    applyHeight();
}

void DraggableSheetFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_grip->setGeometry(0, 0, width(), SheetGrip::kHeight);
    if (m_content)
        m_content->setGeometry(0, SheetGrip::kHeight, width(), std::max(0, height() - SheetGrip::kHeight));
}

bool DraggableSheetFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize) {
        applyHeight();
        return false;
    }
    if (watched != m_grip)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        beginDrag(static_cast<QMouseEvent*>(event)->globalPosition().y());
        return true;
    case QEvent::MouseMove:
        moveDrag(static_cast<QMouseEvent*>(event)->globalPosition().y());
        return true;
    case QEvent::MouseButtonRelease:
        endDrag();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void DraggableSheetFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        beginDrag(event->globalPosition().y());
}

void DraggableSheetFrame::mouseMoveEvent(QMouseEvent* event)
{
    moveDrag(event->globalPosition().y());
}

void DraggableSheetFrame::mouseReleaseEvent(QMouseEvent*)
{
    endDrag();
}

void DraggableSheetFrame::beginDrag(double y)
{
    m_dragging = true;
    m_lastY = y;
    m_velocity = 0;
    m_moveClock.start();
    m_animation->stop();
}

void DraggableSheetFrame::moveDrag(double y)
{
    if (!m_dragging)
        return;
    const qint64 elapsed = m_moveClock.restart();
    if (elapsed > 0)
        m_velocity = (y - m_lastY) * 1000.0 / double(elapsed);
    dragBy(y - m_lastY);
    m_lastY = y;
}

void DraggableSheetFrame::endDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_moveClock.elapsed() > kStillMs)
        m_velocity = 0;
    release(m_velocity);
}

} // namespace korvane
