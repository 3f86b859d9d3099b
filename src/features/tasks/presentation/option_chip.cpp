/*
 * Lays out and paints a rounded chip whose parts come and go: an icon and a label, a clock time,
 * and a clear button. Setters store state or change a child, then ask for a new layout when the
 * width may differ, or go through restyle() when only colours do. The background is painted from
 * the active, hovered and tappable flags. A click on the chip emits tapped(), while one on the
 * clear button emits cleared(); the chip changes no value itself, so its owner reacts and calls
 * the setters.
 */
#include "features/tasks/presentation/option_chip.h"

#include "features/tasks/presentation/editor_look.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace korvane {

namespace {

// The chip's small clear control: a 13-pixel cross in the muted colour.
class ChipClearButton : public QAbstractButton
{
public:
    explicit ChipClearButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFixedSize(18, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Centres the cross in the larger button, which gives more room to hit it: (18 - 13) / 2
        // leaves 2.5 pixels on each side.
        const QRectF box((width() - 13) / 2.0, (height() - 13) / 2.0, 13, 13);
        paintAppIcon(painter, AppIcon::Close, box, underMouse() ? AppColors::textPrimary() : AppColors::textMuted());
    }
};

} // namespace

OptionChip::OptionChip(AppIcon icon, QWidget* parent)
    : QWidget(parent)
    , m_icon(new AppIconView(icon, 15, AppColorToken::TextSecondary, this))
    , m_label(new QLabel(this))
    , m_time(new ClockPill(11, this))
    , m_clear(new ChipClearButton(this))
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 8, 4);
    row->setSpacing(6);
    row->addWidget(m_icon);
    row->addWidget(m_label);
    row->addWidget(m_time);
    row->addWidget(m_clear);
    m_label->setFont(AppTextStyles::caption().font);
    m_time->setObjectName(QStringLiteral("chipTime"));
    // Hidden children take no room in the layout, so a plain chip is only as wide as its icon and
    // label.
    m_time->hide();
    m_clear->setObjectName(QStringLiteral("chipClear"));
    m_clear->hide();
    m_clear->setToolTip(QStringLiteral("Очистить"));
    connect(m_clear, &QAbstractButton::clicked, this, &OptionChip::cleared);
    // Applies the inactive colours at once, before any setter has run.
    restyle();
}

void OptionChip::setLabel(const QString& label)
{
    m_label->setText(label);
    updateGeometry();
}

QString OptionChip::label() const
{
    return m_label->text();
}

void OptionChip::setActive(bool active)
{
    m_active = active;
    restyle();
}

// A given colour overrides the one that follows the active state; an empty value goes back to it.
void OptionChip::setIconColour(const std::optional<QColor>& colour)
{
    m_iconColour = colour;
    restyle();
}

void OptionChip::setTime(const std::optional<QTime>& time)
{
    if (time)
        m_time->setTime(*time);
    m_time->setVisible(time.has_value());
    updateGeometry();
}

QString OptionChip::timeText() const
{
    // The pill keeps its last time after being hidden, so its text alone cannot tell whether a
    // time is set. isHidden() looks at the chip's own setting and works even while the window is
    // not shown, where isVisible() would be false.
    return m_time->isHidden() ? QString() : m_time->text();
}

void OptionChip::setClearable(bool clearable, const QString& tooltip)
{
    m_clear->setToolTip(tooltip);
    m_clear->setAccessibleName(tooltip);
    m_clear->setVisible(clearable);
    updateGeometry();
}

bool OptionChip::isClearable() const
{
    return !m_clear->isHidden();
}

void OptionChip::restyle()
{
    const QColor text = m_active ? AppColors::textPrimary() : AppColors::textSecondary();
    setLabelColour(m_label, text);
    m_icon->setColor(m_iconColour.value_or(text));
    update();
}

QSize OptionChip::sizeHint() const
{
    // At least 30 pixels high, so that chips with small contents keep a common height.
    return {QWidget::sizeHint().width(), std::max(30, QWidget::sizeHint().height())};
}

void OptionChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel border inside the widget and on whole pixels. A
    // chip 30 high gives a box of 29 and a radius of 14.5, which makes the ends full half circles.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    if (m_active) {
        QColor fill = AppColors::accentMuted();
        fill.setAlphaF(0.25);
        QColor border = AppColors::accent();
        border.setAlphaF(0.5);
        painter.setBrush(fill);
        painter.setPen(QPen(border, 1));
    } else {
        painter.setBrush(m_hovered && m_tappable ? AppColors::surfaceHover() : QColor(Qt::transparent));
        painter.setPen(QPen(AppColors::borderMuted(), 1));
    }
    painter.drawRoundedRect(box, radius, radius);
}

void OptionChip::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the chip cancels the tap. The clear button handles its own left clicks,
    // so they do not arrive here as taps.
    if (m_tappable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

void OptionChip::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void OptionChip::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

} // namespace korvane
