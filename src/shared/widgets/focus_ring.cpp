#include "shared/widgets/focus_ring.h"

#include "shared/theme/app_motion.h"
#include "shared/theme/app_shadows.h"
#include "shared/widgets/input_modality.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace korvane {

namespace {

double spread()
{
    return AppShadows::focusRing().spreadRadius;
}

const char* const kRingProperty = "korvaneFocusRing";

} // namespace

FocusRing* FocusRing::attach(QWidget* control, double radius)
{
    auto* ring = new FocusRing(control, radius);
    control->setProperty(kRingProperty, QVariant::fromValue<QObject*>(ring));
    return ring;
}

FocusRing* FocusRing::of(const QWidget* control)
{
    return qobject_cast<FocusRing*>(control->property(kRingProperty).value<QObject*>());
}

FocusRing::FocusRing(QWidget* control, double radius)
    : QWidget(control)
    , m_control(control)
    , m_radius(radius)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // Starts as the control's child; while it paints it sits in the window, and it still
    // goes when the control goes.
    connect(control, &QObject::destroyed, this, &QObject::deleteLater);
    m_animation->setEasingCurve(QEasingCurve::OutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_strength = value.toDouble();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (!m_focused)
            hide();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
    // The control's own focus events come before the application's report of them.
    control->installEventFilter(this);
    // Starts following the person's input now, before any focus comes.
    lastInputWasKeyboard();
}

void FocusRing::onFocusChanged(QWidget* now)
{
    // A late report for a control that is gone or hidden changes nothing.
    if (!m_control || !m_control->isVisible()) {
        setFocused(false);
        return;
    }
    const bool inside = now && (now == m_control || m_control->isAncestorOf(now));
    setFocused(inside && (now != m_control || m_focusWanted));
}

void FocusRing::noteFocusEvent(QFocusEvent* event)
{
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        m_focusWanted = true;
        break;
    case Qt::ActiveWindowFocusReason:
        // The window comes back (or opens): the control shows what it showed.
        break;
    case Qt::MouseFocusReason:
        m_focusWanted = false;
        break;
    default:
        // Focus moved by code (a dialog opening, a list after a key): shown to a
        // person at the keyboard only.
        m_focusWanted = lastInputWasKeyboard();
        break;
    }
}

void FocusRing::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    watchAncestors(focused);
    if (focused) {
        follow();
        show();
    }
    m_animation->stop();
    const double target = focused ? 1.0 : 0.0;
    const int duration = AppMotion::of(AppMotion::kFocusRingMs);
    if (duration == 0) {
        m_strength = target;
        if (!focused)
            hide();
        update();
        return;
    }
    m_animation->setDuration(duration);
    m_animation->setStartValue(m_strength);
    m_animation->setEndValue(target);
    m_animation->start();
}

void FocusRing::watchAncestors(bool watch)
{
    for (const auto& widget : m_watched) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_watched.clear();
    if (!watch || !m_control)
        return;
    // The control itself is watched for as long as the ring lives.
    for (QWidget* up = m_control->parentWidget(); up; up = up->parentWidget()) {
        up->installEventFilter(this);
        m_watched.append(up);
    }
}

void FocusRing::follow()
{
    if (!m_control)
        return;
    QWidget* window = m_control->window();
    if (parentWidget() != window) {
        setParent(window);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const int room = int(std::ceil(spread()));
    const QRect controlBox(m_control->mapTo(window, QPoint(0, 0)), m_control->size());
    setGeometry(controlBox.adjusted(-room, -room, room, room));
    // Scroll areas clip the halo like they clip the control.
    QRegion visible(rect());
    for (QWidget* up = m_control->parentWidget(); up && up != window; up = up->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(up->parentWidget());
        if (area && area->viewport() == up)
            visible &= QRegion(QRect(up->mapTo(window, QPoint(0, 0)) - pos(), up->size()));
    }
    setMask(visible);
    raise();
}

void FocusRing::noteKeyAtControl(const QKeyEvent* key)
{
    // A control focused by a click, or first in a window, shows its halo once the
    // person types at it: the keys go there and they must see it. Tab leaves it.
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return;
    default:
        break;
    }
    if (m_focused || !m_control || QApplication::focusWidget() != m_control)
        return;
    m_focusWanted = true;
    setFocused(true);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_control && event->type() == QEvent::FocusIn)
        noteFocusEvent(static_cast<QFocusEvent*>(event));
    // The shortcut check comes first, also for keys a window-wide shortcut then takes.
    if (watched == m_control && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress))
        noteKeyAtControl(static_cast<QKeyEvent*>(event));
    if (!m_focused)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        follow();
        break;
    case QEvent::Hide:
        if (watched == m_control)
            setFocused(false);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*)
{
    if (m_strength <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double room = std::ceil(spread());
    const QRectF control = QRectF(rect()).adjusted(room, room, -room, -room);
    QPainterPath halo;
    halo.addRoundedRect(control.adjusted(-spread(), -spread(), spread(), spread()), m_radius + spread(),
                        m_radius + spread());
    QPainterPath inside;
    inside.addRoundedRect(control, m_radius, m_radius);
    QColor color = AppShadows::focusRing().color;
    color.setAlphaF(float(color.alphaF() * m_strength));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(halo.subtracted(inside));
}

} // namespace korvane
