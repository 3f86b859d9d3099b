/*
 * Draws the stroke layer of each icon straight onto a painter, in 24-unit grid coordinates. The
 * caller must already have scaled the painter, set a round-capped pen in the icon's colour and
 * turned the brush off, because closed shapes rely on that to stay hollow. Four group functions
 * are tried in order, and each returns true once it has drawn the icon, which ends the search.
 * Some cases leave the brush or pen changed, so the caller also has to save and restore the
 * painter around the call.
 */
#include "shared/widgets/app_icon_strokes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace korvane {

namespace {

void line(QPainter& p, qreal x1, qreal y1, qreal x2, qreal y2)
{
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// Turns the pen off so the disc has exactly the given radius; with the pen on, it would grow by
// half the stroke width. Save and restore bring the stroke pen back for the lines that follow.
void dot(QPainter& p, qreal x, qreal y, qreal r, const QColor& color)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(x, y), r, r);
    p.restore();
}

void bell(QPainter& p)
{
    QPainterPath body;
    body.moveTo(6, 17);
    body.lineTo(6, 11);
    body.cubicTo(6, 7.2, 8.6, 4.8, 12, 4.8);
    body.cubicTo(15.4, 4.8, 18, 7.2, 18, 11);
    body.lineTo(18, 17);
    body.closeSubpath();
    p.drawPath(body);
    // The rim reaches 1.5 units past the body on both sides, which run at x = 6 and x = 18.
    line(p, 4.5, 17, 19.5, 17);
}

void bellWithClapper(QPainter& p)
{
    bell(p);
    // QPainter takes arc angles in sixteenths of a degree, counterclockwise from three o'clock.
    // Starting at 180 and sweeping 180 gives the lower half of the ellipse, hanging below the rim.
    p.drawArc(QRectF(10, 17.5, 4, 3.5), 180 * 16, 180 * 16);
}

// The hands are fractions of the radius, so the face works at any size. For centre (12, 13) and
// radius 7.2 the upright hand ends at (12, 9.04) and the other at (15.24, 15.16).
void clockFace(QPainter& p, const QPointF& centre, qreal radius)
{
    p.drawEllipse(centre, radius, radius);
    line(p, centre.x(), centre.y() - radius * 0.55, centre.x(), centre.y());
    line(p, centre.x(), centre.y(), centre.x() + radius * 0.45, centre.y() + radius * 0.3);
}

void circleSign(QPainter& p, bool plus)
{
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    line(p, 8, 12, 16, 12);
    if (plus)
        line(p, 12, 8, 12, 16);
}

// Expects the brush to be off on entry, or the unfilled flag would come out solid. It switches the
// brush off again at the end, whether or not it filled the cloth.
void flagCloth(QPainter& p, bool filled, const QColor& color)
{
    line(p, 6, 21, 6, 4);
    QPainterPath flag;
    flag.moveTo(6, 4.5);
    flag.lineTo(18.5, 4.5);
    flag.lineTo(15.5, 9);
    flag.lineTo(18.5, 13.5);
    flag.lineTo(6, 13.5);
    flag.closeSubpath();
    if (filled)
        p.setBrush(color);
    p.drawPath(flag);
    p.setBrush(Qt::NoBrush);
}

void bookmark(QPainter& p)
{
    // A polygon closes itself, so the last point needs no edge back to the first. The fourth
    // point, at y = 16.5, makes the notch in the lower edge.
    p.drawPolygon(QPolygonF({QPointF(6.5, 4), QPointF(17.5, 4), QPointF(17.5, 20.5), QPointF(12, 16.5), QPointF(6.5, 20.5)}));
}

void funnel(QPainter& p)
{
    p.drawPolygon(QPolygonF({QPointF(4, 5), QPointF(20, 5), QPointF(14, 12.5), QPointF(14, 19), QPointF(10, 17), QPointF(10, 12.5)}));
}

void star(QPainter& p, bool filled, const QColor& color)
{
    // Ten points alternate between the outer radius 8.5 and the inner 3.8, 36 degrees apart.
    // Because y grows downwards, -90 degrees is the top: point 0 is (12, 4.1) and point 1 is about
    // (14.23, 9.53).
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? 8.5 : 3.8;
        const qreal angle = (-90.0 + i * 36.0) * M_PI / 180.0;
        // The centre is at 12.6 because a star reaches less far down than up. Its points span
        // about 4.1 to 19.5, which looks centred on the grid.
        points << QPointF(12 + radius * std::cos(angle), 12.6 + radius * std::sin(angle));
    }
    if (filled)
        p.setBrush(color);
    p.drawPolygon(points);
}

// Actions, navigation and layout.
bool drawActions(QPainter& p, AppIcon icon, const QColor& color)
{
    // The result tells the caller whether to go on, so a case must return true after drawing and
    // must not fall through to the default.
    switch (icon) {
    case AppIcon::PlusCircle:
        circleSign(p, true);
        return true;
    case AppIcon::MinusCircle:
        circleSign(p, false);
        return true;
    case AppIcon::AddBox:
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 3, 3);
        line(p, 12, 8, 12, 16);
        line(p, 8, 12, 16, 12);
        return true;
    case AppIcon::AutoDelete:
        p.drawRoundedRect(QRectF(5, 7, 10, 13), 1.5, 1.5);
        line(p, 3.5, 7, 16.5, 7);
        line(p, 8, 4.5, 12, 4.5);
        clockFace(p, QPointF(17.5, 16.5), 4.2);
        return true;
    case AppIcon::Archive:
        p.drawRoundedRect(QRectF(3.5, 4.5, 17, 4.5), 1.2, 1.2);
        p.drawRoundedRect(QRectF(5, 9, 14, 10.5), 1.5, 1.5);
        line(p, 10, 12.5, 14, 12.5);
        return true;
    case AppIcon::Copy:
        p.drawRoundedRect(QRectF(8.5, 8.5, 11, 11), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(5, 15.5), QPointF(4.5, 15.5), QPointF(4.5, 4.5), QPointF(15.5, 4.5), QPointF(15.5, 5)}));
        return true;
    case AppIcon::Link:
        // A radius of 3 on a height of 6 gives fully round ends. The links overlap between x = 11
        // and x = 13, which makes them look joined.
        p.drawRoundedRect(QRectF(3.5, 9, 9.5, 6), 3, 3);
        p.drawRoundedRect(QRectF(11, 9, 9.5, 6), 3, 3);
        return true;
    case AppIcon::Send: {
        // The last point, (6, 12), lies to the right of the two tail corners at x = 3.5 and forms
        // the notch, where the fold line then begins.
        QPainterPath plane;
        plane.moveTo(3.5, 4.5);
        plane.lineTo(21, 12);
        plane.lineTo(3.5, 19.5);
        plane.lineTo(6, 12);
        plane.closeSubpath();
        p.drawPath(plane);
        line(p, 6, 12, 12, 12);
        return true;
    }
    case AppIcon::Merge:
        line(p, 7, 3.5, 7, 20.5);
        p.drawArc(QRectF(7, 3.5, 10, 12), 180 * 16, 90 * 16);
        line(p, 17, 9.5, 17, 20.5);
        line(p, 14, 17.5, 17, 20.5);
        line(p, 20, 17.5, 17, 20.5);
        return true;
    case AppIcon::OpenInNew:
        // The frame is left open at its upper right corner so the arrow can pass out through it.
        p.drawPolyline(QPolygonF({QPointF(11, 5), QPointF(5, 5), QPointF(5, 19), QPointF(19, 19), QPointF(19, 13)}));
        line(p, 11.5, 12.5, 19.5, 4.5);
        p.drawPolyline(QPolygonF({QPointF(14, 4.5), QPointF(19.5, 4.5), QPointF(19.5, 10)}));
        return true;
    case AppIcon::Filter:
        funnel(p);
        return true;
    case AppIcon::FilterOff:
        funnel(p);
        line(p, 3.5, 3.5, 20.5, 20.5);
        return true;
    case AppIcon::Tune:
        line(p, 4, 7, 20, 7);
        line(p, 4, 17, 20, 17);
        // The knobs come after the two lines so that their fill covers the line beneath. The pen
        // is still on, so each knob of radius 2.2 shows as about 3.1.
        p.setBrush(color);
        p.drawEllipse(QPointF(9, 7), 2.2, 2.2);
        p.drawEllipse(QPointF(15, 17), 2.2, 2.2);
        p.setBrush(Qt::NoBrush);
        return true;
    case AppIcon::Bookmark:
        bookmark(p);
        return true;
    case AppIcon::BookmarkAdd:
        bookmark(p);
        line(p, 12, 7.5, 12, 12.5);
        line(p, 9.5, 10, 14.5, 10);
        return true;
    case AppIcon::ChevronRight:
        p.drawPolyline(QPolygonF({QPointF(9.5, 6.5), QPointF(15, 12), QPointF(9.5, 17.5)}));
        return true;
    case AppIcon::ChevronUp:
        p.drawPolyline(QPolygonF({QPointF(7, 14.5), QPointF(12, 9.5), QPointF(17, 14.5)}));
        return true;
    case AppIcon::More:
        // The brush stays on here, since nothing else is drawn for this icon; the caller's restore
        // undoes it.
        p.setBrush(color);
        for (const qreal x : {5.5, 12.0, 18.5})
            p.drawEllipse(QPointF(x, 12), 1.4, 1.4);
        return true;
    case AppIcon::Menu:
        line(p, 4.5, 7, 19.5, 7);
        line(p, 4.5, 12, 19.5, 12);
        line(p, 4.5, 17, 19.5, 17);
        return true;
    case AppIcon::DragHandle:
        line(p, 5, 9, 19, 9);
        line(p, 5, 15, 19, 15);
        return true;
    case AppIcon::Grid:
        // Tiles of 6.5 units at 4 and 13.5 leave a gap of 3 and end at 20, so the margin is 4 on
        // all sides.
        for (const QPointF origin : {QPointF(4, 4), QPointF(13.5, 4), QPointF(4, 13.5), QPointF(13.5, 13.5)})
            p.drawRoundedRect(QRectF(origin, QSizeF(6.5, 6.5)), 1.5, 1.5);
        return true;
    case AppIcon::Dashboard:
        p.drawRoundedRect(QRectF(4, 4, 7, 9), 1.5, 1.5);
        p.drawRoundedRect(QRectF(13, 4, 7, 5), 1.5, 1.5);
        p.drawRoundedRect(QRectF(4, 15, 7, 5), 1.5, 1.5);
        // The two lines form a plus in the lower right, where a fourth tile would go.
        line(p, 16.5, 12.5, 16.5, 20);
        line(p, 12.8, 16.2, 20.2, 16.2);
        return true;
    case AppIcon::ListLayout:
        for (qreal y : {7.0, 12.0, 17.0}) {
            // A single point drawn with a round-capped pen shows as a dot as wide as the stroke,
            // here 1.8 units.
            p.drawPoint(QPointF(5, y));
            line(p, 9, y, 20, y);
        }
        return true;
    case AppIcon::BoardLayout:
        p.drawRoundedRect(QRectF(3.5, 4.5, 5, 15), 1.2, 1.2);
        p.drawRoundedRect(QRectF(9.5, 4.5, 5, 10), 1.2, 1.2);
        p.drawRoundedRect(QRectF(15.5, 4.5, 5, 12.5), 1.2, 1.2);
        return true;
    case AppIcon::BarChart:
        line(p, 6, 19, 6, 12);
        line(p, 12, 19, 12, 6);
        line(p, 18, 19, 18, 10);
        line(p, 3.5, 20.5, 20.5, 20.5);
        return true;
    case AppIcon::Insights:
        p.drawPolyline(QPolygonF({QPointF(3.5, 17), QPointF(9, 11), QPointF(13, 14.5), QPointF(20.5, 6.5)}));
        p.setBrush(color);
        // These repeat the last three points of the line above, so move both together.
        for (const QPointF point : {QPointF(9, 11), QPointF(13, 14.5), QPointF(20.5, 6.5)})
            p.drawEllipse(point, 1.3, 1.3);
        p.setBrush(Qt::NoBrush);
        return true;
    default:
        return false;
    }
}

// Places, things and task states.
bool drawThings(QPainter& p, AppIcon icon, const QColor& color)
{
    switch (icon) {
    case AppIcon::NewFolder:
        p.drawPolygon(QPolygonF({QPointF(3.5, 6), QPointF(9.5, 6), QPointF(11.5, 8), QPointF(20.5, 8), QPointF(20.5, 19), QPointF(3.5, 19)}));
        line(p, 12, 11, 12, 16.5);
        line(p, 9.25, 13.75, 14.75, 13.75);
        return true;
    case AppIcon::Tag: {
        QPainterPath tag;
        tag.moveTo(4, 4.5);
        tag.lineTo(11.5, 4.5);
        tag.lineTo(20, 13);
        tag.lineTo(13, 20);
        tag.lineTo(4, 11.5);
        tag.closeSubpath();
        p.drawPath(tag);
        p.setBrush(color);
        // The pen adds half its width, so the hole mark shows with a radius of about 2.1, not 1.2.
        p.drawEllipse(QPointF(8.3, 8.8), 1.2, 1.2);
        return true;
    }
    case AppIcon::Label: {
        QPainterPath path;
        path.moveTo(4, 6.5);
        path.lineTo(15, 6.5);
        path.lineTo(20.5, 12);
        path.lineTo(15, 17.5);
        path.lineTo(4, 17.5);
        path.closeSubpath();
        p.drawPath(path);
        return true;
    }
    case AppIcon::FlagFilled:
        flagCloth(p, true, color);
        return true;
    case AppIcon::FlagCircle:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.save();
        // Halving and shifting maps the flag's x range of 6 to 18.5 onto 9.5 to 15.75, and its y
        // range of 4 to 21 onto 8.5 to 17, well inside the ring. The pen shrinks with it, to 0.9
        // units.
        p.translate(6.5, 6.5);
        p.scale(0.5, 0.5);
        flagCloth(p, false, color);
        p.restore();
        return true;
    case AppIcon::Star:
    case AppIcon::StarFilled:
        star(p, icon == AppIcon::StarFilled, color);
        return true;
    case AppIcon::Dot:
        // With the pen off, the dot has a radius of exactly 5. Neither pen nor brush is put back
        // here, so nothing should be drawn after it without a save.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 12), 5, 5);
        return true;
    case AppIcon::Palette: {
        QPainterPath palette;
        palette.moveTo(12, 3.5);
        palette.cubicTo(7, 3.5, 3.5, 7.3, 3.5, 12);
        palette.cubicTo(3.5, 16.7, 7.3, 20.5, 12, 20.5);
        // This curve and the next bend the contour inwards, giving the palette its thumb notch at
        // the lower right.
        palette.cubicTo(13.4, 20.5, 13.8, 19.4, 13.2, 18.4);
        palette.cubicTo(12.4, 17.2, 13.2, 15.5, 14.8, 15.5);
        palette.lineTo(16.5, 15.5);
        palette.cubicTo(18.8, 15.5, 20.5, 13.8, 20.5, 11.5);
        palette.cubicTo(20.5, 7, 16.7, 3.5, 12, 3.5);
        p.drawPath(palette);
        dot(p, 7.8, 11.5, 1.3, color);
        dot(p, 10, 7.8, 1.3, color);
        dot(p, 14.3, 7.8, 1.3, color);
        dot(p, 16.8, 11, 1.3, color);
        return true;
    }
    case AppIcon::Picker:
        line(p, 5, 19, 13.5, 10.5);
        line(p, 11.5, 8.5, 15.5, 12.5);
        p.save();
        // The rectangle is centred on the origin, so moving the origin first makes it turn about
        // its own middle. A positive angle turns clockwise on screen, which tilts the upper end to
        // the right, in line with the stem.
        p.translate(16.2, 7.8);
        p.rotate(45);
        p.drawRoundedRect(QRectF(-2.2, -4.5, 4.4, 9), 2, 2);
        p.restore();
        return true;
    case AppIcon::Keyboard:
        p.drawRoundedRect(QRectF(2.5, 6, 19, 12), 2, 2);
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 5; ++col)
                dot(p, 6 + col * 3, 9.5 + row * 3, 0.9, color);
        }
        line(p, 8, 15.2, 16, 15.2);
        return true;
    case AppIcon::Work:
        p.drawRoundedRect(QRectF(3.5, 7.5, 17, 12), 2, 2);
        p.drawRoundedRect(QRectF(9, 4, 6, 3.5), 1, 1);
        line(p, 3.5, 12.5, 20.5, 12.5);
        return true;
    case AppIcon::WaterDrop: {
        QPainterPath drop;
        drop.moveTo(12, 3.5);
        // The first control point equals the start, so the curve leaves the tip at a slant rather
        // than downwards. The last curve mirrors this, and together they make a sharp point.
        drop.cubicTo(12, 3.5, 5.5, 10.5, 5.5, 14);
        drop.cubicTo(5.5, 17.8, 8.4, 20.5, 12, 20.5);
        drop.cubicTo(15.6, 20.5, 18.5, 17.8, 18.5, 14);
        drop.cubicTo(18.5, 10.5, 12, 3.5, 12, 3.5);
        p.drawPath(drop);
        return true;
    }
    case AppIcon::CheckCircleOutline:
        // Outlined like the navigation icons; CheckCircle is filled.
        p.drawEllipse(QPointF(12, 12), 8.2, 8.2);
        p.drawPolyline(QPolygonF({QPointF(8.3, 12.2), QPointF(11, 14.8), QPointF(15.8, 9.6)}));
        return true;
    case AppIcon::Checklist:
        p.drawPolyline(QPolygonF({QPointF(3.5, 7), QPointF(5.5, 9), QPointF(9, 5.5)}));
        p.drawPolyline(QPolygonF({QPointF(3.5, 15), QPointF(5.5, 17), QPointF(9, 13.5)}));
        line(p, 12, 7.5, 20.5, 7.5);
        line(p, 12, 15.5, 20.5, 15.5);
        return true;
    case AppIcon::Block:
        p.drawEllipse(QRectF(3.5, 3.5, 17, 17));
        // The ends lie about 7.8 units from the centre of a ring with radius 8.5; the round caps
        // fill the rest of the way.
        line(p, 6.5, 6.5, 17.5, 17.5);
        return true;
    case AppIcon::PauseCircle:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        line(p, 10, 9, 10, 15);
        line(p, 14, 9, 14, 15);
        return true;
    default:
        return false;
    }
}

// Days and times; the calendar frame itself is the outline part.
bool drawTime(QPainter& p, AppIcon icon, const QColor& color)
{
    // Plain Calendar has no case here and falls through to false, because its frame needs no
    // marks. Weekend and NextWeek have no filled outline, so they draw their whole shape here.
    switch (icon) {
    case AppIcon::CalendarDay:
        p.setBrush(color);
        // Pen and brush both paint, so the 3.5-unit square appears as about 5.3 units wide.
        p.drawRoundedRect(QRectF(8, 13, 3.5, 3.5), 0.6, 0.6);
        p.setBrush(Qt::NoBrush);
        return true;
    case AppIcon::CalendarMonth:
        for (qreal y : {13.5, 17.0})
            for (qreal x : {8.0, 12.0, 16.0})
                p.drawPoint(QPointF(x, y));
        return true;
    case AppIcon::CalendarRepeat:
        p.drawArc(QRectF(9, 12, 6, 6), 30 * 16, 270 * 16);
        line(p, 14.5, 11.5, 14.8, 13.6);
        return true;
    case AppIcon::EventNote:
        line(p, 8, 13.5, 16, 13.5);
        line(p, 8, 16.5, 13, 16.5);
        return true;
    case AppIcon::EventAvailable:
        p.drawPolyline(QPolygonF({QPointF(8.5, 14.5), QPointF(11, 17), QPointF(15.5, 12.5)}));
        return true;
    case AppIcon::Week:
        for (int col = 0; col < 4; ++col)
            dot(p, 7 + col * 3.3, 14.5, 0.9, color);
        return true;
    case AppIcon::Weekend:
        p.drawRoundedRect(QRectF(4, 9, 16, 7), 2, 2);
        line(p, 6, 16, 6, 19);
        line(p, 18, 16, 18, 19);
        p.drawRoundedRect(QRectF(6.5, 5, 11, 4), 1.5, 1.5);
        return true;
    case AppIcon::NextWeek:
        p.drawRoundedRect(QRectF(4, 7, 16, 13), 2, 2);
        p.drawRoundedRect(QRectF(9, 4, 6, 3), 1, 1);
        line(p, 10, 11, 13, 13.5);
        line(p, 13, 13.5, 10, 16);
        return true;
    case AppIcon::Sun:
        p.drawEllipse(QRectF(8, 8, 8, 8));
        for (int i = 0; i < 8; ++i) {
            // Each ray starts from a fresh save, so the turns of 0, 45, 90 and so on don't add up.
            // The rays run from 7 to 9.5 units out, clear of the disc of radius 4.
            p.save();
            p.translate(12, 12);
            p.rotate(45 * i);
            line(p, 0, -7, 0, -9.5);
            p.restore();
        }
        return true;
    case AppIcon::Moon: {
        QPainterPath moon;
        moon.moveTo(15, 3.5);
        // The arc starts at about (14.9, 4.0), and arcTo joins it to the start point with a very
        // short line. It then sweeps 250 degrees counterclockwise around the left side to about
        // (18.5, 17.5), from where the next curve cuts back through the disc to form the crescent.
        moon.arcTo(QRectF(3.5, 3.5, 17, 17), 70, 250);
        moon.cubicTo(15, 19, 9, 13, 15, 3.5);
        p.drawPath(moon);
        return true;
    }
    case AppIcon::Twilight:
        // This is the upper half of a circle centred at y = 15, the height of the horizon line, so
        // the sun appears half set.
        p.drawArc(QRectF(7, 10, 10, 10), 0, 180 * 16);
        line(p, 3.5, 15, 20.5, 15);
        line(p, 12, 5, 12, 7.5);
        line(p, 5.5, 8.5, 7.2, 10.2);
        line(p, 18.5, 8.5, 16.8, 10.2);
        line(p, 8, 19, 16, 19);
        return true;
    case AppIcon::Clock:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawPolyline(QPolygonF({QPointF(12, 7.5), QPointF(12, 12), QPointF(15, 14)}));
        return true;
    case AppIcon::Alarm:
    case AppIcon::AlarmOff:
        clockFace(p, QPointF(12, 13), 7.2);
        line(p, 3.5, 6.5, 6.5, 3.8);
        line(p, 20.5, 6.5, 17.5, 3.8);
        if (icon == AppIcon::AlarmOff)
            line(p, 4, 4.5, 20, 21);
        return true;
    case AppIcon::Timer:
        p.drawEllipse(QRectF(4.5, 6, 15, 15));
        line(p, 12, 13.5, 12, 9.5);
        line(p, 10, 3, 14, 3);
        return true;
    case AppIcon::TimeLapse:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.setBrush(color);
        // The pie starts at twelve o'clock, and the negative span runs clockwise for 120 degrees,
        // to four o'clock: a third of the dial.
        p.drawPie(QRectF(7, 7, 10, 10), 90 * 16, -120 * 16);
        p.setBrush(Qt::NoBrush);
        return true;
    case AppIcon::Hourglass: {
        line(p, 6.5, 3.5, 17.5, 3.5);
        line(p, 6.5, 20.5, 17.5, 20.5);
        QPainterPath glass;
        glass.moveTo(7.5, 3.5);
        // Each side is one curve that swaps from left to right on its way down. The two cross at
        // (12, 9.75), which makes the waist; the second moveTo keeps them from being joined by a
        // line.
        glass.cubicTo(7.5, 9, 16.5, 9, 16.5, 20.5);
        glass.moveTo(16.5, 3.5);
        glass.cubicTo(16.5, 9, 7.5, 9, 7.5, 20.5);
        p.drawPath(glass);
        return true;
    }
    case AppIcon::History:
        // A negative span runs clockwise: from 200 degrees by 310 to 250, leaving a gap of 50
        // degrees at the lower left.
        p.drawArc(QRectF(4, 4, 16, 16), 200 * 16, -310 * 16);
        p.drawPolyline(QPolygonF({QPointF(3.2, 8.5), QPointF(4.6, 12.2), QPointF(7.8, 10.4)}));
        p.drawPolyline(QPolygonF({QPointF(12, 8), QPointF(12, 12.5), QPointF(15, 14.5)}));
        return true;
    case AppIcon::Replay:
        // The arc covers 110 to 410 degrees, leaving a 60-degree gap at the top right. It begins
        // near (9.6, 6.4), next to the arrowhead's tip at (9.5, 6).
        p.drawArc(QRectF(5, 6, 14, 14), 110 * 16, 300 * 16);
        p.drawPolyline(QPolygonF({QPointF(12.5, 3), QPointF(9.5, 6), QPointF(12.5, 9)}));
        return true;
    case AppIcon::Update:
        p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 270 * 16);
        line(p, 16.2, 3.5, 16.2, 7.2);
        line(p, 16.2, 7.2, 19.8, 7.2);
        line(p, 12, 8, 12, 12.5);
        line(p, 12, 12.5, 15, 14.5);
        return true;
    case AppIcon::Restore:
        p.drawArc(QRectF(4, 4, 16, 16), -90 * 16, 300 * 16);
        line(p, 4.3, 6.8, 4.8, 10.8);
        line(p, 4.8, 10.8, 8.6, 9.8);
        line(p, 12, 8, 12, 12);
        line(p, 12, 12, 14.8, 13.8);
        return true;
    default:
        return false;
    }
}

// People, talk, alerts and sync.
bool drawPeopleAndAlerts(QPainter& p, AppIcon icon, const QColor& color)
{
    switch (icon) {
    case AppIcon::Person:
        p.drawEllipse(QPointF(12, 8.5), 3.6, 3.6);
        // Only the upper half of the ellipse is drawn: shoulders that peak at y = 14 and end at y
        // = 20, with no line across the bottom.
        p.drawArc(QRectF(5, 14, 14, 12), 0, 180 * 16);
        return true;
    case AppIcon::PersonOff:
        p.drawEllipse(QPointF(12, 8.5), 3.6, 3.6);
        p.drawArc(QRectF(5, 14, 14, 12), 0, 180 * 16);
        line(p, 4, 4, 20, 20);
        return true;
    case AppIcon::People:
        p.drawEllipse(QPointF(9, 8.5), 3.2, 3.2);
        p.drawArc(QRectF(2.5, 14, 13, 10), 0, 180 * 16);
        // The second person is partly hidden behind the first, so only the right half of the head
        // and the right quarter of the shoulders are drawn.
        p.drawArc(QRectF(13.2, 5.2, 5.6, 6.6), -90 * 16, 180 * 16);
        p.drawArc(QRectF(14, 14, 8, 10), 0, 90 * 16);
        return true;
    case AppIcon::At:
        p.drawEllipse(QPointF(12, 12), 3.3, 3.3);
        // Runs clockwise from -30 to -330 degrees, leaving the right side open between -30 and 30
        // for the tail that the next two calls draw.
        p.drawArc(QRectF(3.8, 3.8, 16.4, 16.4), -30 * 16, -300 * 16);
        line(p, 15.3, 9.5, 15.3, 13.5);
        p.drawArc(QRectF(15.3, 10.5, 4.9, 5), 180 * 16, 150 * 16);
        return true;
    case AppIcon::Chat: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(3, 4, 14, 10), 3, 3);
        p.drawPath(bubble);
        line(p, 6, 14, 5, 17.5);
        line(p, 5, 17.5, 9, 14);
        QPainterPath second;
        // The second bubble is left open on purpose: it starts and ends outside the first one, so
        // it seems to lie behind without any clipping.
        second.moveTo(19.5, 8.5);
        second.quadTo(21, 9, 21, 11);
        second.lineTo(21, 15);
        second.quadTo(21, 17, 19, 17);
        second.lineTo(19, 20);
        second.lineTo(15.5, 17);
        second.lineTo(11, 17);
        p.drawPath(second);
        return true;
    }
    case AppIcon::Bell:
        bellWithClapper(p);
        return true;
    case AppIcon::BellActive:
        bellWithClapper(p);
        // The two arcs mirror each other about x = 12: 100 to 170 degrees on the left corresponds
        // to 10 to 80 on the right.
        p.drawArc(QRectF(1.5, 4, 6, 9), 100 * 16, 70 * 16);
        p.drawArc(QRectF(16.5, 4, 6, 9), 10 * 16, 70 * 16);
        return true;
    case AppIcon::BellOff:
        // Uses the bell without its clapper, unlike the other bell icons.
        bell(p);
        line(p, 4, 4, 20, 20);
        return true;
    case AppIcon::BellImportant:
        bellWithClapper(p);
        line(p, 12, 8.5, 12, 12.5);
        dot(p, 12, 14.6, 1.1, color);
        return true;
    case AppIcon::Info:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        line(p, 12, 11, 12, 16.5);
        dot(p, 12, 7.9, 1.1, color);
        return true;
    case AppIcon::Help:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        // Sweeps clockwise from 160 degrees to -90, the bottom of the circle, and so ends at (12,
        // 12.6), exactly where the stem begins.
        p.drawArc(QRectF(9.2, 7, 5.6, 5.6), 160 * 16, -250 * 16);
        line(p, 12, 12.6, 12, 13.8);
        p.drawPoint(QPointF(12, 16.8));
        return true;
    case AppIcon::BatteryAlert:
        p.drawRoundedRect(QRectF(7, 4.5, 10, 16.5), 1.8, 1.8);
        line(p, 10, 3, 14, 3);
        line(p, 12, 8.5, 12, 13.5);
        dot(p, 12, 16.5, 1.1, color);
        return true;
    case AppIcon::Gear:
        p.drawEllipse(QPointF(12, 12), 3, 3);
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(12, 12);
            p.rotate(i * 45.0);
            // The teeth start at 6.2 units, the radius of the rim drawn after the loop, so they
            // grow out of it without a gap.
            line(p, 0, -6.2, 0, -8.6);
            p.restore();
        }
        p.drawEllipse(QPointF(12, 12), 6.2, 6.2);
        return true;
    case AppIcon::Sync:
        // The arcs cover 30 to 180 and 210 to 360 degrees, leaving two gaps of 30. The arrowheads
        // are the same shape turned by 180 degrees about (12, 12), so a change to one needs the
        // matching change to the other.
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 30 * 16, 150 * 16);
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 210 * 16, 150 * 16);
        line(p, 18.5, 8.2, 18.6, 4.6);
        line(p, 18.5, 8.2, 15, 8.2);
        line(p, 5.5, 15.8, 5.4, 19.4);
        line(p, 5.5, 15.8, 9, 15.8);
        return true;
    default:
        return false;
    }
}

} // namespace

void drawAppIconStrokes(QPainter& painter, AppIcon icon, const QColor& color)
{
    // The chain stops at the first group that draws. Icons made only of a filled outline, such as
    // Plus, pass through all four groups and add nothing, which is why the last result is ignored.
    if (drawActions(painter, icon, color) || drawThings(painter, icon, color) || drawTime(painter, icon, color))
        return;
    drawPeopleAndAlerts(painter, icon, color);
}

} // namespace korvane
