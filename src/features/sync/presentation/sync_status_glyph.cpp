/*
 * Draws one sync phase as either a fixed cloud icon or a turning ring. setState() stores the state
 * and starts or stops the looping animation; each animation step and each setState() asks for a
 * repaint, and paintEvent() picks the picture from isBusy(). phaseColor() is static so that other
 * status widgets can match the glyph's colour.
 */
#include "features/sync/presentation/sync_status_glyph.h"

#include "shared/widgets/app_icon_view.h"
#include "shared/theme/app_colors.h"

#include <QPainter>
#include <QVariantAnimation>

namespace korvane {

namespace {

AppIcon phaseIcon(const SyncState& state)
{
    switch (state.phase) {
    case SyncPhase::Offline:
        return AppIcon::CloudOff;
    case SyncPhase::Connecting:
        return AppIcon::CloudQueue;
    case SyncPhase::Syncing:
        return AppIcon::CloudSync;
    case SyncPhase::Uploading:
        return AppIcon::CloudUpload;
    case SyncPhase::Synced:
        return AppIcon::CloudDone;
    case SyncPhase::Error:
        return AppIcon::SyncProblem;
    }
    // Reached only by a value outside the listed phases; without a default case a compiler can
    // still warn when a new phase is not handled.
    return AppIcon::CloudOff;
}

} // namespace

SyncStatusGlyph::SyncStatusGlyph(int size, QWidget* parent)
    : QWidget(parent)
    , m_spin(new QVariantAnimation(this))
{
    setFixedSize(size, size);
    // Clicks fall through to the widget below, so a glyph placed on a button does not swallow the
    // press.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(1000);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

bool SyncStatusGlyph::isBusy(SyncPhase phase)
{
    return phase == SyncPhase::Connecting || phase == SyncPhase::Syncing || phase == SyncPhase::Uploading;
}

QColor SyncStatusGlyph::phaseColor(const SyncState& state)
{
    switch (state.phase) {
    case SyncPhase::Offline:
        return AppColors::textMuted();
    case SyncPhase::Synced:
        return AppColors::success();
    case SyncPhase::Error:
        return AppColors::danger();
    default:
        return AppColors::info();
    }
}

void SyncStatusGlyph::setState(const SyncState& state)
{
    m_state = state;
    if (isBusy(state.phase)) {
        // Going from one busy phase to another keeps the running turn, so the ring does not jump
        // back to angle 0.
        if (m_spin->state() != QAbstractAnimation::Running)
            m_spin->start();
    } else {
        m_spin->stop();
    }
    update();
}

void SyncStatusGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = phaseColor(m_state);
    if (!isBusy(m_state.phase)) {
        paintAppIcon(painter, phaseIcon(m_state), QRectF(rect()), color);
        return;
    }
    // The 2 px pen reaches 1 px beyond its path, so the inset of 1.5 keeps the stroke inside the
    // widget.
    const QRectF ring = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    const double start = m_spin->currentValue().toDouble();
    // drawArc() counts in sixteenths of a degree, counter-clockwise, so the minus makes the ring
    // turn clockwise. At 90 degrees the start is -1440, and the span of 4320 leaves a quarter of
    // the circle open.
    painter.drawArc(ring, int(-start * 16), 270 * 16);
}

} // namespace korvane
