/*
 * Draws a static add-task row: an accent plus and a label, with a rounded background that
 * paintEvent fills in only under the pointer. It handles no clicks, despite the hand cursor.
 */
#include "features/design/presentation/gallery_inline_add_row.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_label.h"

#include <QHBoxLayout>
#include <QPainter>

namespace korvane {

GalleryInlineAddRow::GalleryInlineAddRow(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(40);
    // Makes Qt repaint the row when the pointer enters or leaves; paintEvent relies on this to
    // show and clear the highlight.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(12);
    row->addWidget(new AppIconView(AppIcon::Plus, 20, AppColorToken::Accent, this));
    row->addWidget(new AppLabel(QStringLiteral("Добавить задачу"), AppTextStyles::body(), this), 1);
}

void GalleryInlineAddRow::paintEvent(QPaintEvent*)
{
    if (!underMouse())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::surfaceHover());
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

} // namespace korvane
