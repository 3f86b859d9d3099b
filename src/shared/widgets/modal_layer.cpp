#include "shared/widgets/modal_layer.h"

#include "shared/theme/app_motion.h"
#include "shared/widgets/fade.h"
#include "shared/widgets/modal_panel.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/overlay_registry.h"
#include "shared/widgets/plain_scroll_area.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace korvane {

namespace {

constexpr double kSheetBarrierOpacity = 0.4;
constexpr double kDialogBarrierOpacity = 0.54;
constexpr int kDialogFadeMs = 150;
constexpr int kDialogTopSpace = 12;
constexpr int kDialogMinWidth = 280;

QWidget* firstFocusable(QWidget* root)
{
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (child->isVisibleTo(root) && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus))
            return child;
    }
    return nullptr;
}

} // namespace

ModalLayer* ModalLayer::holding(QWidget* widget)
{
    for (QWidget* up = widget; up; up = up->parentWidget()) {
        if (auto* layer = qobject_cast<ModalLayer*>(up))
            return layer;
    }
    return nullptr;
}

ModalRoute* ModalLayer::open(QWidget* context, const std::function<QWidget*(ModalRoute&)>& builder,
                             const ModalLayerOptions& options)
{
    auto* layer = new ModalLayer(context->window(), options);
    layer->install(builder(*layer->m_route));
    return layer->m_route;
}

ModalLayer::ModalLayer(QWidget* window, const ModalLayerOptions& options)
    : QWidget(window)
    , m_options(options)
    , m_route(new ModalRoute(this))
    , m_panel(new ModalPanel(options.presentation == ModalPresentation::Sheet,
                             options.presentation == ModalPresentation::Sheet && options.showDragHandle,
                             options.background.value_or(AppColorToken::BgElevated), this))
    , m_scroll(makePlainScrollArea(m_panel))
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("modalLayer"));
    // Focusable for Escape, but a click inside must not pull focus out of a field.
    setFocusPolicy(Qt::TabFocus);
    hide();
    m_route->setContentHost(m_scroll->viewport());
    m_previousFocus = QApplication::focusWidget();
}

void ModalLayer::install(QWidget* content)
{
    const ModalLayerOptions& options = m_options;
    QWidget* window = parentWidget();
    m_content = content;
    const bool sheet = options.presentation == ModalPresentation::Sheet;
    auto* panelLayout = new QVBoxLayout(m_panel);
    const int top = sheet ? (options.showDragHandle ? kDragHandleZone : 0) : kDialogTopSpace;
    panelLayout->setContentsMargins(0, top, 0, 0);
    panelLayout->addWidget(m_scroll);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidget(content);
    // The panel paints the fill; QScrollArea turns background filling on for both.
    m_scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // Sizes depend on the style sheet, which applies at polish time.
    content->ensurePolished();
    m_panel->setDragEnabled(sheet && options.enableDrag && options.barrierDismissible);
    // A line or phase appearing in the content changes its height: fit to it.
    content->installEventFilter(this);

    connect(m_panel, &ModalPanel::dragMoved, this, &ModalLayer::onDragMoved);
    connect(m_panel, &ModalPanel::dragReleased, this, &ModalLayer::onDragReleased);
    connect(m_route, &ModalRoute::closeRequested, this, &ModalLayer::onCloseRequested);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        layoutPanel();
        update();
    });
    OverlayRegistry::instance().add(m_route);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { keepFocusInside(now); });

    window->installEventFilter(this);
    setGeometry(window->rect());
    raise();
    show();
    layoutPanel();
    // Content that takes focus itself keeps its fields unfocused at first.
    if (content->focusPolicy() != Qt::NoFocus)
        content->setFocus(Qt::PopupFocusReason);
    else if (QWidget* target = firstFocusable(content))
        target->setFocus(Qt::PopupFocusReason);
    else
        setFocus(Qt::PopupFocusReason);

    if (sheet) {
        const AppSheetAnimation motion = AppMotion::sheetAnimationStyle();
        animateTo(1, motion.inMs, motion.inCurve);
    } else {
        animateTo(1, AppMotion::of(kDialogFadeMs), QEasingCurve::OutCubic);
    }
}

bool ModalLayer::isClosing() const
{
    return m_route->isClosed();
}

ModalLayer::~ModalLayer()
{
    // A window closing under an open modal still answers its caller, with none.
    m_closing = true;
    // Focus moves and the window sends events while the content and this layer go;
    // the layer answers neither any more.
    disconnect(qApp, nullptr, this, nullptr);
    if (QWidget* window = parentWidget())
        window->removeEventFilter(this);
    if (!m_route->isClosed())
        m_route->dismiss();
    // The content may keep the route (a reference, an event filter that asks it), so
    // it goes now, while the route and this layer are whole; left to the QObject
    // teardown, the route (the first child) would be deleted before it.
    m_content = nullptr;
    delete m_panel;
}

QWidget* ModalLayer::panel() const
{
    return m_panel;
}

int ModalLayer::contentHeightFor(int width) const
{
    int height = m_content->sizeHint().height();
    QLayout* layout = m_content->layout();
    if (layout && layout->hasHeightForWidth())
        height = layout->totalHeightForWidth(width);
    else if (m_content->hasHeightForWidth())
        height = m_content->heightForWidth(width);
    return std::max(height, m_content->minimumHeight());
}

QRect ModalLayer::restingPanelGeometry() const
{
    const QSize area = parentWidget()->size();
    if (m_options.presentation == ModalPresentation::Sheet) {
        const int width = std::min(area.width(), kSheetMaxWidth);
        const int maxHeight = m_options.isScrollControlled ? area.height() : area.height() * 9 / 16;
        const int top = m_options.showDragHandle ? kDragHandleZone : 0;
        const int height = std::min(maxHeight, top + contentHeightFor(width));
        return {(area.width() - width) / 2, area.height() - height, width, height};
    }
    const int available = area.width() - 2 * kDialogWindowInset;
    if (m_options.presentation == ModalPresentation::SidePanel) {
        const int width = std::max(0, std::min(m_options.maxWidth, available));
        const int height = std::max(0, area.height() - 2 * kDialogWindowInset);
        return {area.width() - kDialogWindowInset - width, kDialogWindowInset, width, height};
    }
    int width = std::min(m_options.maxWidth, available);
    if (!(m_content->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag))
        width = std::clamp(m_content->sizeHint().width(), std::min(kDialogMinWidth, width), width);
    const int maxHeight = std::min(int(std::floor(area.height() * 0.85)), area.height() - 2 * kDialogWindowInset);
    const int height = std::min(maxHeight, kDialogTopSpace + contentHeightFor(width));
    return {(area.width() - width) / 2, (area.height() - height) / 2, width, height};
}

void ModalLayer::layoutPanel()
{
    QRect box = restingPanelGeometry();
    if (m_options.presentation == ModalPresentation::Sheet) {
        const int hidden = int(std::round((1 - m_progress) * box.height()));
        box.translate(0, hidden + m_dragOffset);
        m_panel->setGraphicsEffect(nullptr);
    } else {
        setFadeOpacity(m_panel, m_progress);
    }
    m_panel->setGeometry(box);
}

void ModalLayer::animateTo(double target, int durationMs, const QEasingCurve& curve)
{
    m_animation->stop();
    if (durationMs <= 0) {
        m_progress = target;
        layoutPanel();
        update();
        if (m_closing)
            deleteLater();
        return;
    }
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(curve);
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    if (m_closing)
        connect(m_animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
    m_animation->start();
}

void ModalLayer::onCloseRequested()
{
    if (m_closing)
        return;
    m_closing = true;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (QWidget* target = focusToReturn())
        target->setFocus(Qt::PopupFocusReason);
    if (m_options.presentation == ModalPresentation::Sheet) {
        const AppSheetAnimation motion = AppMotion::sheetAnimationStyle();
        animateTo(0, motion.outMs, motion.outCurve);
    } else {
        animateTo(0, AppMotion::of(kDialogFadeMs), QEasingCurve::InCubic);
    }
}

QWidget* ModalLayer::focusToReturn() const
{
    // A picker that chooses for the picker below it closes both at once (a time for a
    // reminder): the focus goes past the closing one to what opened it.
    QWidget* target = m_previousFocus;
    for (ModalLayer* holder = holding(target); holder && holder != this && holder->m_closing;
         holder = holding(target))
        target = holder->m_previousFocus;
    if (target && target->isVisible() && target->isEnabled())
        return target;
    // What opened it is gone or hidden: the open layer below takes the keys, so Escape
    // still works there.
    const auto layers = parentWidget()->findChildren<ModalLayer*>(Qt::FindDirectChildrenOnly);
    for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
        if (*it != this && !(*it)->m_closing)
            return *it;
    }
    return target;
}

void ModalLayer::keepFocusInside(QWidget* now)
{
    // Tab must not wander behind the barrier. Only the top-most layer of its window
    // pulls focus back; popups (menus, tool tips) live in their own windows.
    if (m_closing || !now || now->window() != window() || now == this || isAncestorOf(now))
        return;
    const auto layers = parentWidget()->findChildren<ModalLayer*>(Qt::FindDirectChildrenOnly);
    for (ModalLayer* other : layers) {
        if (other != this && !other->m_closing && other->isAncestorOf(now))
            return;
    }
    if (!layers.isEmpty() && layers.last() != this)
        return;
    if (QWidget* target = firstFocusable(m_content))
        target->setFocus(Qt::TabFocusReason);
    else
        setFocus(Qt::TabFocusReason);
}

void ModalLayer::onDragMoved(int offset)
{
    if (m_closing)
        return;
    m_dragOffset = offset;
    layoutPanel();
}

void ModalLayer::onDragReleased(int offset, double velocity)
{
    if (m_closing)
        return;
    const int height = restingPanelGeometry().height();
    // Dismiss past half the height or on a quick downward flick, like a touch sheet.
    if (offset > height / 2 || velocity > 0.7) {
        m_progress = std::max(0.0, 1.0 - double(offset) / std::max(1, height));
        m_dragOffset = 0;
        m_route->dismiss();
        return;
    }
    m_dragOffset = 0;
    layoutPanel();
}

bool ModalLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        layoutPanel();
    } else if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        layoutPanel();
    }
    return QWidget::eventFilter(watched, event);
}

void ModalLayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double barrier =
        m_options.presentation == ModalPresentation::Sheet ? kSheetBarrierOpacity : kDialogBarrierOpacity;
    painter.fillRect(rect(), QColor(0, 0, 0, int(std::round(255 * barrier * m_progress))));
}

void ModalLayer::mousePressEvent(QMouseEvent* event)
{
    // The panel keeps its own presses, so anything that reaches here was outside.
    if (!m_closing && m_options.barrierDismissible)
        m_route->requestDismiss();
    event->accept();
}

void ModalLayer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_options.barrierDismissible)
            m_route->requestDismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace korvane
