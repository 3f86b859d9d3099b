#pragma once

#include <QColor>
#include <QList>
#include <QPointF>

class QPainter;
class QRectF;

namespace korvane {

struct AppShadow
{
    QColor color;
    QPointF offset;
    double blurRadius = 0;
    double spreadRadius = 0;
};

class AppShadows
{
public:
    // Under floating dialogs (palette, quick add): darker on the dark palette.
    static QList<AppShadow> dialog();
    // The keyboard-focus halo: the accent at 18 %, spread 3, no blur.
    static AppShadow focusRing();
};

// Paints `shadow` as cast by a rounded rectangle `box`, scaled by `strength` (0..1).
void paintShadow(QPainter& painter, const QRectF& box, double radius, const AppShadow& shadow, double strength = 1.0);

} // namespace korvane
