/*
 * Builds a panel as a column with a title row above a body layout that callers fill through
 * body(), and paints its rounded background and border itself.
 */
#include "features/reports/presentation/stats_panel.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace korvane {

StatsPanel::StatsPanel(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(12);
    m_header = new QHBoxLayout;
    m_header->setSpacing(8);
    m_header->addWidget(new AppLabel(title, AppTextStyles::sectionTitle().withColor(AppColorToken::TextPrimary), this));
    m_header->addStretch(1);
    column->addLayout(m_header);
    m_body = new QVBoxLayout;
    m_body->setSpacing(0);
    column->addLayout(m_body);
}

void StatsPanel::setTrailing(QWidget* trailing)
{
    // Lands after the stretch, so it sits at the right edge; addWidget() also makes the panel its
    // parent.
    m_header->addWidget(trailing);
}

void StatsPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.setBrush(AppColors::bgElevated());
    // Half a unit in on each side, so the 1-wide border falls inside the widget: at width 200 it
    // covers 0 to 1 and 199 to 200.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace korvane
