/*
 * Paints the same shadows twice, once through a CachedShadow and once with paintShadow() straight
 * onto an identical canvas, and accepts the pair when no colour channel differs by more than two
 * levels. One cache goes through the whole list of steps, so a later painting meets whatever the
 * earlier ones left in it. The order of the steps is therefore part of the test.
 */
#include "shared/theme/cached_shadow.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace korvane {
namespace {

const QList<AppShadow> kCastShadows{{QColor(0, 0, 0, 90), QPointF(0, 8), 24, 0}, {QColor(10, 20, 30, 60), QPointF(-3, 2), 6, 2}};

QImage canvas()
{
    // Leaves white room around the boxes for the blur to spread into: the furthest one ends at x =
    // 330 and y = 280.
    QImage image(420, 320, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

QImage paintedDirectly(const QRectF& box, double radius, const QList<AppShadow>& shadows)
{
    QImage image = canvas();
    QPainter painter(&image);
    for (const AppShadow& shadow : shadows)
        paintShadow(painter, box, radius, shadow);
    return image;
}

QImage paintedFrom(CachedShadow& cached, const QRectF& box, double radius, const QList<AppShadow>& shadows)
{
    QImage image = canvas();
    QPainter painter(&image);
    cached.paint(painter, box, radius, shadows);
    return image;
}

// Whether two paintings differ by at most a step of rounding in any channel.
bool lookAlike(const QImage& a, const QImage& b)
{
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // Alpha is left out because both canvases start opaque white. The loops take their
            // bounds from `a` alone, so both images must be the same size.
            if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 || std::abs(qBlue(p) - qBlue(q)) > 2)
                return false;
        }
    }
    return true;
}

// Painted from the pixmap, moved, resized and with other shadows, it looks as the
// shadows painted on the spot do.
TEST(CachedShadow, LooksAsTheShadowsPaintedOnTheSpotWhereverTheBoxGoes)
{
    CachedShadow cached;
    // A step changes one thing against the step before it: position, height, radius, then the
    // shadow list. A failure thus points at the one change the cache missed.
    const struct
    {
        const char* name;
        QRectF box;
        double radius;
        QList<AppShadow> shadows;
    } steps[] = {
        {"first painting", QRectF(60, 40, 240, 180), 12, kCastShadows},
        {"the same box moved", QRectF(90, 70, 240, 180), 12, kCastShadows},
        {"a taller box", QRectF(90, 70, 240, 210), 12, kCastShadows},
        {"another radius", QRectF(90, 70, 240, 210), 4, kCastShadows},
        {"other shadows", QRectF(90, 70, 240, 210), 4, {kCastShadows.front()}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_TRUE(lookAlike(paintedFrom(cached, step.box, step.radius, step.shadows),
                              paintedDirectly(step.box, step.radius, step.shadows)));
    }
}

} // namespace
} // namespace korvane
