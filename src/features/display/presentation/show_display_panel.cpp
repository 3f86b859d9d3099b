/*
 * Opens the display panel in one of two shapes, chosen by the width of the anchor's window: a
 * popup layer over the window, or a sheet. For the popup, the anchor's corner is mapped into
 * window coordinates, turned into an origin and handed to a layer that covers the window, paints
 * the frame and hosts the content. The layer's life is tied to a ModalRoute: a click or Escape
 * dismisses the route, and the route's closeRequested signal deletes the layer.
 */
#include "features/display/presentation/show_display_panel.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_shadows.h"
#include "shared/util/shell_desktop_min_width.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/overlay_registry.h"

#include <QEvent>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kPopupGap = 6;
constexpr int kPopupRadius = 12;

// A see-through layer over the window holding the popup; a click outside the popup
// or Escape closes it.
class DisplayPopupLayer : public QWidget
{
public:
    // The content becomes a child of the layer, so deleting the layer deletes it too; it has to be
    // allocated with new.
    DisplayPopupLayer(QWidget* window, QWidget* content, const QPoint& origin)
        : QWidget(window)
        , m_route(new ModalRoute(this))
        , m_content(content)
        , m_origin(origin)
    {
        setObjectName(QStringLiteral("displayPopup"));
        setFocusPolicy(Qt::StrongFocus);
        content->setParent(this);
        // No layout manages the layer, so it learns of a new window size only by watching the
        // window's events.
        window->installEventFilter(this);
        OverlayRegistry::instance().add(m_route);
        // Deferred deletion lets a mouse or key handler of this layer that dismissed the route
        // return before the object goes.
        connect(m_route, &ModalRoute::closeRequested, this, &QObject::deleteLater);
        setGeometry(window->rect());
        // Reads the layer's own width and height, so it has to follow setGeometry.
        place();
        raise();
        show();
        content->show();
        setFocus(Qt::PopupFocusReason);
    }

    ~DisplayPopupLayer() override
    {
        // Covers a layer destroyed without a dismissal, such as together with its window; a closed
        // route is not dismissed again.
        if (!m_route->isClosed())
            m_route->dismiss();
    }

    ModalRoute* route() const { return m_route; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            place();
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        // Children paint over their parent, so the frame lies behind the content, and the shadow
        // can spread beyond the content's rectangle, where the content itself could not draw.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(m_content->geometry());
        for (const AppShadow& shadow : AppShadows::dialog())
            paintShadow(painter, box, kPopupRadius, shadow, 0.6);
        painter.setPen(QPen(AppColors::borderMuted(), 1));
        painter.setBrush(AppColors::bgElevated());
        // The half-pixel inset puts the 1-wide pen on pixel centres, which keeps the border sharp
        // and inside the box.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kPopupRadius, kPopupRadius);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        m_route->dismiss();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            m_route->dismiss();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    // Starts from the stored origin each time, so a window narrowed and widened again gets its
    // popup back in place. In a layer 800 wide the largest x is 800 - 320 - 12 = 468; the inner
    // max keeps that bound from dropping below the margin, which std::clamp does not allow.
    void place()
    {
        const QPoint origin(std::clamp(m_origin.x(), kDisplayPopupMargin,
                                       std::max(kDisplayPopupMargin, width() - kDisplayPopupWidth - kDisplayPopupMargin)),
                            m_origin.y());
        // The content gets its preferred height, cut to the room above the bottom margin but not
        // below 120: with 600 high and y = 500, 88 are left and it gets 120.
        const int height = std::min(m_content->sizeHint().height(), this->height() - origin.y() - kDisplayPopupMargin);
        m_content->setGeometry(origin.x(), origin.y(), kDisplayPopupWidth, std::max(120, height));
        // The frame is drawn around the content's geometry, so the layer has to repaint when that
        // moves.
        update();
    }

    ModalRoute* m_route;
    QWidget* m_content;
    QPoint m_origin;
};

} // namespace

// For a corner at (700, 40) in an overlay 1000 wide this gives (380, 46); a corner at x = 200
// would give -120 and is held at 12.
QPoint displayPopupOrigin(const QPoint& corner, int overlayWidth)
{
    const int highest = std::max(kDisplayPopupMargin, overlayWidth - kDisplayPopupWidth - kDisplayPopupMargin);
    return {std::clamp(corner.x() - kDisplayPopupWidth, kDisplayPopupMargin, highest), corner.y() + kPopupGap};
}

ModalRoute* showDisplayPanel(QWidget* anchor, ProviderScope& scope, const DisplayPanelInputs& inputs)
{
    QWidget* window = anchor ? anchor->window() : nullptr;
    if (!window || window->width() <= 0 || anchor->width() <= 0)
        return nullptr;
    if (window->width() >= shellDesktopMinWidth()) {
        const QPoint corner = anchor->mapTo(window, QPoint(anchor->width(), anchor->height()));
        auto* content = new DisplayPanelContent(scope, inputs);
        auto* layer = new DisplayPopupLayer(window, content, displayPopupOrigin(corner, window->width()));
        return layer->route();
    }
    AppSheetOptions options;
    options.isScrollControlled = true;
    // The inputs are copied into the builder, but the scope is held by reference and has to be
    // alive whenever the builder runs.
    return showAppSheet(anchor, [&scope, inputs](ModalRoute&) { return new DisplayPanelContent(scope, inputs); },
                        options);
}

ModalRoute* showDisplayPanelFor(QWidget* page, ProviderScope& scope, const QString& displayKey, bool offerCompleted)
{
    if (!page)
        return nullptr;
    QWidget* anchor = page->findChild<QWidget*>(QStringLiteral("displayButton"));
    // With no value and no callback passed, the completed switch works on the stored options'
    // showCompleted.
    return showDisplayPanel(anchor ? anchor : page, scope, {displayKey, offerCompleted, nullptr, {}});
}

} // namespace korvane
