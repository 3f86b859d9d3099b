/*
 * Lays out an icon, a shortened label and an optional clear button in a row, and paints the
 * rounded box behind them itself. Whether the pill is set is fixed at construction, so a change of
 * state needs a new pill.
 */
#include "features/tasks/presentation/meta_pill.h"

#include "features/tasks/presentation/editor_look.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_icon_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace korvane {

MetaPill::MetaPill(AppIcon icon, const QString& label, bool clearable, bool set, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , m_set(set)
    , m_colour(colour)
{
    setObjectName(QStringLiteral("metaPill"));
    setMinimumHeight(40);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, clearable ? 2 : 12, 0);
    row->setSpacing(6);
    const QColor content = set ? colour : AppColors::textSecondary();
    row->addWidget(new AppIconView(icon, 16, content, this));
    auto* text = new QLabel(this);
    QFont font = AppTextStyles::bodySmall().font;
    font.setWeight(set ? QFont::DemiBold : QFont::Medium);
    text->setFont(font);
    text->setText(QFontMetrics(font).elidedText(label, Qt::ElideRight, 180));
    setLabelColour(text, content);
    row->addWidget(text);
    // Without the button the pointer stays null, so callers of clearButton() must check it.
    if (clearable) {
        m_clear = new AppIconButton(AppIcon::Close, QStringLiteral("Убрать"), this);
        m_clear->setFixedSize(32, 32);
        row->addWidget(m_clear);
    }
}

void MetaPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side keeps the one-pixel border inside the widget; a height of 40
    // leaves 39, and the radius of 19.5 rounds the ends fully.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_set) {
        QColor fill = m_colour;
        fill.setAlphaF(0.10);
        QColor border = m_colour;
        border.setAlphaF(0.35);
        painter.setBrush(fill);
        painter.setPen(QPen(border, 1));
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(AppColors::borderMuted(), 0.5));
    }
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

void MetaPill::mouseReleaseEvent(QMouseEvent* event)
{
    // An unset onTap is skipped, as calling an empty std::function throws.
    if (onTap && event->button() == Qt::LeftButton)
        onTap();
}

} // namespace korvane
