/*
 * Draws one sidebar row whose look depends on a selected flag fixed at construction. The
 * constructor uses the flag for the icon and name tones, and paintEvent uses it again for the
 * background.
 */
#include "features/design/presentation/gallery_sidebar_row.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_label.h"

#include <QHBoxLayout>
#include <QPainter>

namespace korvane {

GallerySidebarRow::GallerySidebarRow(AppIcon icon, const QString& label, int count, bool selected, QWidget* parent)
    : QWidget(parent)
    , m_selected(selected)
{
    setFixedHeight(40);
    // Repaints on pointer enter and leave, without which the hover background would lag behind.
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(12);
    row->addWidget(new AppIconView(icon, 20, selected ? AppColorToken::Accent : AppColorToken::TextMuted, this));
    auto* name = new AppLabel(label, AppTextStyles::sidebarItem(), this);
    if (selected)
        name->setTone(AppColorToken::TextPrimary);
    row->addWidget(name, 1);
    row->addWidget(new AppLabel(QString::number(count), AppTextStyles::caption(), this));
}

void GallerySidebarRow::paintEvent(QPaintEvent*)
{
    // An idle row paints nothing, so the surface behind it shows through.
    if (!m_selected && !underMouse())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Selection wins over hover: a selected row keeps its accent background under the pointer.
    painter.setBrush(m_selected ? AppColors::accentMuted() : AppColors::sidebarHover());
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

} // namespace korvane
