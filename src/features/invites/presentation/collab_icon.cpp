/*
 * Builds vector icons on a 24-unit grid and paints them in a given box and colour. outlineOf()
 * turns line work into fillable shapes through stroke() and unites the parts into one path.
 * paintCollabIcon() keeps that path in a static hash and applies box and colour at paint time, so
 * one cached outline serves different sizes and tones. The hash has no lock, so painting has to
 * stay on one thread.
 */
#include "features/invites/presentation/collab_icon.h"

#include "shared/widgets/app_icon.h"
#include "shared/widgets/icon_paths.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace korvane {

namespace {

using icon_paths::circle;
using icon_paths::polyline;
using icon_paths::rounded;

QPainterPath stroke(const QPainterPath& path, double width = 1.8)
{
    return icon_paths::stroked(path, width);
}

QPainterPath outlineOf(CollabIcon icon)
{
    switch (icon) {
    case CollabIcon::Copy:
        return stroke(rounded(8.5, 8.5, 11, 11, 2)).united(stroke(polyline({{5, 15.5}, {4.5, 15.5}, {4.5, 4.5}, {15.5, 4.5}, {15.5, 5}})));
    case CollabIcon::CopyFilled:
        // The filled sheet matches the outer edge of the stroked one in Copy: a 1.8 line centred
        // on 8.5 and 19.5 reaches 7.6 and 20.4, which is 7.6 plus 12.8. Swapping the two icons
        // therefore causes no jump.
        return rounded(7.6, 7.6, 12.8, 12.8, 2.4).united(stroke(polyline({{5, 15.5}, {4.5, 15.5}, {4.5, 4.5}, {15.5, 4.5}, {15.5, 5}})));
    case CollabIcon::Link: {
        QPainterPath left = stroke(rounded(2.5, 8.5, 10.5, 7, 3.5));
        QPainterPath right = stroke(rounded(11, 8.5, 10.5, 7, 3.5));
        return left.united(right);
    }
    case CollabIcon::Lock: {
        QPainterPath body = rounded(5, 10.5, 14, 10, 2);
        QPainterPath shackle;
        shackle.moveTo(8, 10.5);
        shackle.lineTo(8, 8);
        // Qt counts angles counter-clockwise, so -180 from 180 runs clockwise from (8, 8) over the
        // top at (12, 4) to (16, 8). The arc starts where the last line ended, so no extra segment
        // appears.
        shackle.arcTo(QRectF(8, 4, 8, 8), 180, -180);
        shackle.lineTo(16, 10.5);
        return body.united(stroke(shackle, 2));
    }
    case CollabIcon::Info: {
        QPainterPath ring = stroke(circle(12, 12, 8.5));
        return ring.united(stroke(polyline({{12, 11}, {12, 16.5}}), 2)).united(circle(12, 7.8, 1.2));
    }
    case CollabIcon::RemoveCircle:
        return stroke(circle(12, 12, 8.5)).united(stroke(polyline({{8, 12}, {16, 12}}), 2));
    case CollabIcon::PersonAdd: {
        QPainterPath head = stroke(circle(9.5, 8, 3.5));
        QPainterPath body;
        body.moveTo(3, 19.5);
        body.cubicTo(3, 15, 16, 15, 16, 19.5);
        QPainterPath plus = stroke(polyline({{19, 8}, {19, 14}})).united(stroke(polyline({{16, 11}, {22, 11}})));
        return head.united(stroke(body)).united(plus);
    }
    case CollabIcon::More:
        return circle(5.5, 12, 1.6).united(circle(12, 12, 1.6)).united(circle(18.5, 12, 1.6));
    case CollabIcon::Close:
        return stroke(polyline({{6.5, 6.5}, {17.5, 17.5}}), 2).united(stroke(polyline({{17.5, 6.5}, {6.5, 17.5}}), 2));
    case CollabIcon::Calendar:
        return stroke(rounded(4, 5.5, 16, 14.5, 2.5))
            .united(stroke(polyline({{4, 10}, {20, 10}})))
            .united(stroke(polyline({{8.5, 3.5}, {8.5, 7}})))
            .united(stroke(polyline({{15.5, 3.5}, {15.5, 7}})));
    case CollabIcon::ChevronDown:
        return stroke(polyline({{7, 10}, {12, 15}, {17, 10}}), 2);
    }
    // Reached for a value outside the enumeration; the empty path leaves nothing to fill.
    return {};
}

} // namespace

void paintCollabIcon(QPainter& painter, CollabIcon icon, const QRectF& box, const QColor& color)
{
    static QHash<int, QPainterPath> cache;
    auto found = cache.find(int(icon));
    if (found == cache.end())
        found = cache.insert(int(icon), outlineOf(icon));
    paintIconOutline(painter, *found, box, color);
}

} // namespace korvane
