#pragma once

#include "shared/widgets/app_icon.h"

#include <QColor>
#include <QString>

class QToolButton;
class QWidget;

namespace korvane {

// The template gallery's flat icon buttons (close, back, edit, delete), named by
// their tooltip.
QToolButton* galleryIconButton(AppIcon kind, const QColor& color, const QString& tip, QWidget* parent);

} // namespace korvane
