/*
 * A push button that does its own measuring and painting on top of QAbstractButton's click
 * handling. The size hint, the elision and the painting all work from the same padding, icon space
 * and label width, so a change to one of these must reach all three. Colours are worked out afresh
 * at each paint from the variant and the enabled, pressed and hovered states.
 */
#include "shared/widgets/app_button.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/focus_ring.h"

#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace korvane {

namespace {

constexpr int kIconSize = 18;
constexpr int kIconGap = 8;
constexpr double kRadius = 8;

} // namespace

AppButton::AppButton(const QString& label, AppButtonVariant variant, QWidget* parent)
    : QAbstractButton(parent)
    , m_variant(variant)
{
    setText(label);
    setFont(AppTextStyles::button().font);
    // Makes Qt repaint when the pointer enters or leaves; fillColor reads the hover state only
    // while painting.
    setAttribute(Qt::WA_Hover);
    // Keyboard focus only: a click does not leave a halo behind.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    FocusRing::attach(this);
}

void AppButton::setAppIcon(AppIcon icon)
{
    m_icon = icon;
    // An icon widens the hint by 26 (18 + 8), so the layout has to ask again.
    updateGeometry();
    update();
}

void AppButton::setVariant(AppButtonVariant variant)
{
    if (variant == m_variant)
        return;
    m_variant = variant;
    // A variant changes only colours and outline, never the size, so a repaint is enough.
    update();
}

void AppButton::setCompact(bool compact)
{
    m_compact = compact;
    updateGeometry();
    update();
}

QMargins AppButton::padding() const
{
    return m_compact ? QMargins(12, 8, 12, 8) : QMargins(16, 12, 16, 12);
}

int AppButton::labelWidth() const
{
    // The fractional and the hinted measure can differ by a pixel either way (letter
    // spacing, glyph rounding); take the wider, plus one for anti-aliasing.
    const QString label = text();
    const int exact = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(label)));
    return std::max(exact, QFontMetrics(font()).horizontalAdvance(label)) + 1;
}

QSize AppButton::sizeHint() const
{
    // With an icon, normal padding and a labelWidth of 61, the width is 16 + 16 + 61 + 18 + 8 =
    // 119.
    int width = padding().left() + padding().right() + labelWidth();
    if (m_icon != AppIcon::None)
        width += kIconSize + kIconGap;
    // The label's line (14 × 1.2) fits inside the vertical padding of both sizes.
    return {width, m_compact ? 34 : 40};
}

// As a desktop push button: a layout never squeezes the label into an ellipsis.
QSize AppButton::minimumSizeHint() const
{
    return sizeHint();
}

QString AppButton::shownLabel() const
{
    const int iconSpace = m_icon != AppIcon::None ? kIconSize + kIconGap : 0;
    const int available = rect().marginsRemoved(padding()).width() - iconSpace;
    // Uses the same measure as sizeHint, so a button given its hinted width shows the whole label.
    if (available >= labelWidth())
        return text();
    // The space turns negative when the button is narrower than its padding and icon; it is
    // clamped to 0 before eliding.
    return QFontMetrics(font()).elidedText(text(), Qt::ElideRight, std::max(0, available));
}

QColor AppButton::fillColor() const
{
    // Comes before the variants, so all of them look alike when disabled.
    if (!isEnabled())
        return withOpacity(AppColors::surface(), 0.45);
    const bool pressed = isDown();
    const bool hovered = underMouse();
    switch (m_variant) {
    case AppButtonVariant::Primary:
        return pressed || hovered ? AppColors::accentHover() : AppColors::accent();
    case AppButtonVariant::Secondary:
        return pressed ? AppColors::surfacePressed() : hovered ? AppColors::surfaceHover() : AppColors::surface();
    case AppButtonVariant::Ghost:
        return pressed ? AppColors::surfacePressed() : hovered ? AppColors::surfaceHover() : QColor(Qt::transparent);
    case AppButtonVariant::Danger:
        return withOpacity(AppColors::danger(), pressed ? 0.85 : hovered ? 0.9 : 1.0);
    }
    // Reached only by a value outside the enumerators.
    return AppColors::accent();
}

QColor AppButton::contentColor() const
{
    if (!isEnabled())
        return withOpacity(AppColors::textMuted(), 0.45);
    switch (m_variant) {
    case AppButtonVariant::Primary:
    case AppButtonVariant::Danger:
        return Qt::white;
    case AppButtonVariant::Secondary:
        return AppColors::textPrimary();
    case AppButtonVariant::Ghost:
        return AppColors::textSecondary();
    }
    return Qt::white;
}

std::optional<QColor> AppButton::outlineColor() const
{
    if (m_variant == AppButtonVariant::Secondary || m_variant == AppButtonVariant::Ghost)
        return AppColors::border();
    return std::nullopt;
}

void AppButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the 1-pixel outline lies on whole pixels instead of being
    // smeared over two. Without an outline the fill takes the full rectangle.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const auto outline = outlineColor();
    painter.setPen(outline ? QPen(*outline, 1) : Qt::NoPen);
    painter.setBrush(fillColor());
    painter.drawRoundedRect(outline ? box : QRectF(rect()), kRadius, kRadius);

    const QRect inner = rect().marginsRemoved(padding());
    const QFontMetrics metrics(font());
    const int iconSpace = m_icon != AppIcon::None ? kIconSize + kIconGap : 0;
    const QString label = shownLabel();
    // With an empty label the gap goes too: 26 + 0 - 8 = 18, which centres the icon by itself.
    const int contentWidth = iconSpace + metrics.horizontalAdvance(label) - (label.isEmpty() ? kIconGap : 0);
    // Content wider than the inner box starts at the left padding rather than running out past it.
    const int left = inner.left() + std::max(0, (inner.width() - contentWidth) / 2);
    const QColor content = contentColor();
    if (m_icon != AppIcon::None) {
        // QRect's centre rounds down: at height 40 it is 19, so adding 1 gives the true middle 20
        // and the icon spans 11 to 29.
        const QRectF iconBox(left, rect().center().y() + 1 - kIconSize / 2.0, kIconSize, kIconSize);
        paintAppIcon(painter, m_icon, iconBox, content);
    }
    painter.setPen(content);
    painter.setFont(font());
    // The + 1 makes up for QRect::right() being left + width - 1.
    const QRect textBox(left + iconSpace, rect().top(), inner.right() - left - iconSpace + 1, rect().height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, label);
}

void AppButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return and Enter stop here even when the button is disabled; other keys, Space among
        // them, go to the base class.
        if (isEnabled())
            click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

bool AppButton::event(QEvent* event)
{
    // This event also comes when a parent is enabled or disabled, so the cursor follows that as
    // well.
    if (event->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    return QAbstractButton::event(event);
}

} // namespace korvane
