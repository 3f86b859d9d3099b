/*
 * Fades a widget through a QGraphicsOpacityEffect, made at the first opacity below 1 and reused
 * for the steps after it.
 */
#include "shared/widgets/fade.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace korvane {

void setFadeOpacity(QWidget* widget, double opacity)
{
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (opacity >= 1) {
        // Setting null makes the widget delete its effect.
        if (fade)
            widget->setGraphicsEffect(nullptr);
        return;
    }
    if (!fade) {
        fade = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(fade);
    }
    fade->setOpacity(opacity);
}

} // namespace korvane
