/*
 * Builds a flat icon button whose tip is both its tooltip and its accessible name, because the
 * button has no text of its own.
 */
#include "features/templates/presentation/gallery_icon_button.h"

#include <QToolButton>

namespace korvane {

QToolButton* galleryIconButton(AppIcon kind, const QColor& color, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(appQIcon(kind, color, 18));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace korvane
