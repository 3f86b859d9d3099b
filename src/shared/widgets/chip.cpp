/*
 * Draws a pill-shaped button from an optional icon, a label, an optional time pill and an optional
 * remove cross. The icon and label are painted here, while the pill and cross are child widgets.
 * leadingWidth() and trailingWidth() reserve the space at both ends, and size hints, text box and
 * elision all build on them; placeChildren() must follow the same spacing. Removal by mouse or key
 * ends in requestRemove(), which only signals: taking the chip away is left to the owner.
 */
#include "shared/widgets/chip.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/clock_pill.h"
#include "shared/widgets/focus_ring.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace korvane {

namespace {

constexpr int kPadLeft = 10;
constexpr int kPadRight = 10;
// Beside the remove cross: its 18-pixel box already holds some air.
constexpr int kPadRightOfCross = 6;
constexpr int kGap = 6;
constexpr int kIconSize = 15;
constexpr int kCrossBox = 18;
constexpr int kCrossIcon = 13;
// What a label keeps at least before it is cut short.
constexpr int kMinTextWidth = 24;

// The chip's remove control: a small cross in the muted colour.
class ChipRemoveButton : public QAbstractButton
{
public:
    explicit ChipRemoveButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("chipRemove"));
        setCursor(Qt::PointingHandCursor);
        // The chip takes the keyboard for it: Delete removes a focused chip.
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(kCrossBox, kCrossBox);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRectF box((width() - kCrossIcon) / 2.0, (height() - kCrossIcon) / 2.0, kCrossIcon, kCrossIcon);
        paintAppIcon(painter, AppIcon::Close, box, underMouse() ? AppColors::textPrimary() : AppColors::textMuted());
    }
};

// Used for measuring, eliding and painting alike, so the reserved width matches the drawn text.
// The heavier accent weight can change that width, which is why setTone() also updates the
// geometry.
QFont labelFont(ChipTone tone)
{
    QFont font = AppTextStyles::bodySmall().font;
    if (tone == ChipTone::Accent)
        font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

Chip::Chip(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , m_time(new ClockPill(11, this))
    , m_remove(new ChipRemoveButton(this))
{
    setText(text);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab, but a click leaves the focus where it was (a form's field).
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    FocusRing::attach(this, kHeight / 2.0);
    m_time->setObjectName(QStringLiteral("chipTime"));
    m_time->hide();
    setRemovable(false);
    connect(m_remove, &QAbstractButton::clicked, this, &Chip::requestRemove);
}

Chip::Chip(AppIcon icon, const QString& text, QWidget* parent)
    : Chip(text, parent)
{
    // A delegating constructor cannot initialise members itself, so the icon is assigned in the
    // body.
    m_icon = icon;
}

void Chip::setAppIcon(AppIcon icon)
{
    m_icon = icon;
    updateGeometry();
    update();
}

void Chip::setIconColour(const std::optional<QColor>& colour)
{
    m_iconColour = colour;
    update();
}

void Chip::setTone(ChipTone tone)
{
    m_tone = tone;
    updateGeometry();
    update();
}

void Chip::setSelected(bool selected)
{
    m_selected = selected;
    // A repaint is enough here: selection changes colours only, while the font and widths depend
    // on the tone.
    update();
}

void Chip::setTime(const std::optional<QTime>& time)
{
    if (time)
        m_time->setTime(*time);
    m_time->setVisible(time.has_value());
    // Has to come after the visibility change, because the layout reads isHidden(). It is called
    // directly since a new size hint does not guarantee a resize event.
    placeChildren();
    updateGeometry();
}

QString Chip::timeText() const
{
    // isHidden() reports the chip's own choice for the pill; isVisible() would also be false while
    // a parent is not yet shown.
    return m_time->isHidden() ? QString() : m_time->text();
}

void Chip::setRemovable(bool removable, const QString& tooltip)
{
    m_remove->setToolTip(tooltip);
    m_remove->setAccessibleName(tooltip);
    m_remove->setVisible(removable);
    placeChildren();
    updateGeometry();
}

bool Chip::isRemovable() const
{
    return !m_remove->isHidden();
}

// A chip that is not interactive is skipped by Tab and shows no hover fill. The remove cross is a
// widget of its own and stays clickable.
void Chip::setInteractive(bool interactive)
{
    m_interactive = interactive;
    setFocusPolicy(interactive ? Qt::TabFocus : Qt::NoFocus);
    setCursor(interactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QString Chip::shownText() const
{
    return QFontMetricsF(labelFont(m_tone)).elidedText(text(), Qt::ElideRight, textBox().width());
}

int Chip::leadingWidth() const
{
    return kPadLeft + (m_icon == AppIcon::None ? 0 : kIconSize + kGap);
}

// For a removable chip without a time this is 6 + 18 + 6 = 30; a time pill adds its width and
// another gap of 6. A chip with neither keeps just the right padding of 10.
int Chip::trailingWidth() const
{
    int width = isRemovable() ? kGap + kCrossBox + kPadRightOfCross : kPadRight;
    if (!m_time->isHidden())
        width += kGap + m_time->sizeHint().width();
    return width;
}

QSize Chip::sizeHint() const
{
    // Rounded up, since a box even a fraction too narrow would elide the label. With an icon, no
    // time and no cross, a 40.2-pixel text gives 31 + 41 + 10 = 82.
    const int textWidth = int(std::ceil(QFontMetricsF(labelFont(m_tone)).horizontalAdvance(text())));
    return {leadingWidth() + textWidth + trailingWidth(), kHeight};
}

QSize Chip::minimumSizeHint() const
{
    return {leadingWidth() + kMinTextWidth + trailingWidth(), kHeight};
}

QRect Chip::textBox() const
{
    // Clamped at zero for a chip squeezed below the width of its two ends.
    return QRect(leadingWidth(), 0, std::max(0, width() - leadingWidth() - trailingWidth()), height());
}

// Works from the right edge inwards, mirroring trailingWidth(). In a removable chip 100 wide, the
// cross spans 76 to 94 and the pill ends at 70; the text box stops 6 pixels before the pill.
void Chip::placeChildren()
{
    int right = width() - (isRemovable() ? kPadRightOfCross : kPadRight);
    if (isRemovable()) {
        m_remove->move(right - kCrossBox, (height() - kCrossBox) / 2);
        right -= kCrossBox + kGap;
    }
    if (!m_time->isHidden()) {
        const QSize time = m_time->sizeHint();
        m_time->setGeometry(right - time.width(), (height() - time.height()) / 2, time.width(), time.height());
    }
}

void Chip::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    placeChildren();
}

QColor Chip::labelColour() const
{
    // Selection overrides the tone, so a selected accent chip has primary text instead of accent
    // text.
    if (isSelected())
        return AppColors::textPrimary();
    switch (m_tone) {
    case ChipTone::Outline: return AppColors::textSecondary();
    case ChipTone::Surface: return AppColors::textPrimary();
    case ChipTone::Accent: return AppColors::accent();
    }
    return AppColors::textPrimary();
}

void Chip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1-pixel outline inside the widget and on whole pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool hovered = m_interactive && underMouse();
    QColor fill = Qt::transparent;
    QColor border = AppColors::borderMuted();
    // The order sets the priority: selection hides both tone and hover, and an accent chip answers
    // hover with a stronger tint of its own instead of the common hover fill.
    if (isSelected()) {
        fill = withOpacity(AppColors::accentMuted(), 0.25);
        border = withOpacity(AppColors::accent(), 0.5);
    } else if (m_tone == ChipTone::Accent) {
        fill = withOpacity(AppColors::accent(), hovered ? 0.16 : 0.1);
    } else if (hovered) {
        fill = AppColors::surfaceHover();
    } else if (m_tone == ChipTone::Surface) {
        fill = AppColors::surface();
    }
    painter.setBrush(fill);
    painter.setPen(QPen(border, 1));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);

    const QColor content = labelColour();
    if (m_icon != AppIcon::None) {
        const QRectF icon(kPadLeft, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
        paintAppIcon(painter, m_icon, icon, m_iconColour.value_or(content));
    }
    painter.setFont(labelFont(m_tone));
    painter.setPen(content);
    painter.drawText(textBox(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

bool Chip::hitButton(const QPoint& position) const
{
    // A shown-only chip lets the press through to what holds it; its tooltip stays.
    return m_interactive && QAbstractButton::hitButton(position);
}

void Chip::keyPressEvent(QKeyEvent* event)
{
    // Handled before the base class and not passed on, so the key does nothing further. On a chip
    // that is not removable these keys take the normal button path.
    if (isRemovable() && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        requestRemove();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void Chip::requestRemove()
{
    // Queued, and through the application rather than this chip: the owner's slot
    // may delete the chip, so neither the remove button's mouse handler nor the
    // chip's own event handler may be running then.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [chip = QPointer<Chip>(this)] {
            // The chip may be gone by the time the queued call runs, for example when two requests
            // were queued and the first made the owner delete it.
            if (chip)
                Q_EMIT chip->removeRequested();
        },
        Qt::QueuedConnection);
}

} // namespace korvane
