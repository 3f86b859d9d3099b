/*
 * Builds the filled layer of each icon as one path on the 24-unit grid. Small helpers make centre
 * lines and closed shapes, thin and bold turn them into stroke-wide areas, and united or
 * subtracted merges these into a single outline. One function per icon group answers with a path,
 * or with an empty path for an icon it doesn't handle. The entry point asks the groups in turn and
 * returns the first path that isn't empty.
 */
#include "shared/widgets/app_icon_outline.h"

#include "shared/widgets/icon_paths.h"

#include <QRectF>

#include <cmath>

namespace korvane {

namespace {

using icon_paths::circle;
using icon_paths::polyline;
using icon_paths::rounded;

// Most outlines are 1.8 units wide; the bolder ones (actions, the activity feed) 2.
QPainterPath thin(const QPainterPath& path, double width = 1.8)
{
    return icon_paths::stroked(path, width);
}

QPainterPath bold(const QPainterPath& path)
{
    return icon_paths::stroked(path, 2.0);
}

QPainterPath line(double x1, double y1, double x2, double y2)
{
    return polyline({{x1, y1}, {x2, y2}});
}

// Angles follow Qt: degrees counterclockwise from three o'clock, with a negative sweep running
// clockwise.
QPainterPath arc(double cx, double cy, double r, double startDegrees, double sweepDegrees)
{
    QPainterPath path;
    const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
    // Without this move, arcTo would draw a line from the path's origin to the start of the arc.
    path.arcMoveTo(box, startDegrees);
    path.arcTo(box, startDegrees, sweepDegrees);
    return path;
}

// The scale moves the three points towards or away from the centre but leaves the stroke width to
// the caller. At scale 1.1 around (12, 12) the first point lands at (5.95, 12.55).
QPainterPath checkMark(double scale = 1.0, QPointF centre = {12, 12})
{
    QPainterPath path;
    path.moveTo(centre + QPointF(-5.5, 0.5) * scale);
    path.lineTo(centre + QPointF(-1.8, 4.2) * scale);
    path.lineTo(centre + QPointF(5.5, -3.8) * scale);
    return path;
}

// Three circles make the bumps, and a rectangle between the outer two centres flattens the bottom.
// The outer circles and the rectangle all end at y = 18.8, so changing one radius or centre means
// adjusting the others.
QPainterPath cloud()
{
    QPainterPath shape = circle(8, 14.2, 4.6).united(circle(13, 10.8, 5.8)).united(circle(17.6, 14.8, 4.0));
    QPainterPath base;
    base.addRect(8, 14.2, 9.6, 4.6);
    // The shapes are merged before stroking so that only the outer contour gets a line; stroking
    // them one by one would show the circles crossing inside the cloud.
    return thin(shape.united(base).simplified());
}

// A cloud outline with a small mark inside it.
QPainterPath cloudWith(const QPainterPath& mark)
{
    return cloud().united(thin(mark, 1.6));
}

// Cuts a 4.4-unit band out of the outline, then lays a 1.8-unit slash in its middle, leaving a gap
// of 1.3 units on each side. The cut has to come first, or it would remove the slash as well.
QPainterPath slashed(const QPainterPath& outline, const QPainterPath& slash)
{
    return outline.subtracted(thin(slash, 4.4)).united(thin(slash));
}

QPainterPath eye()
{
    // The lids are quadratic curves, which reach only halfway to their control points: with
    // controls at y = 2.5 and 21.5 the eye spans 7.25 to 16.75, leaving room for the iris of
    // radius 3.
    QPainterPath lid;
    lid.moveTo(2.5, 12);
    lid.quadTo(12, 2.5, 21.5, 12);
    lid.quadTo(12, 21.5, 2.5, 12);
    return thin(lid).united(thin(circle(12, 12, 3)));
}

// Returns a bare closed contour, not a stroked one, so callers must widen it themselves. The tail
// is the corner at (5, 20), below the body's lower edge at 16.5.
QPainterPath bubble()
{
    QPainterPath path;
    path.moveTo(6, 4.5);
    path.lineTo(18, 4.5);
    path.quadTo(20, 4.5, 20, 6.5);
    path.lineTo(20, 14.5);
    path.quadTo(20, 16.5, 18, 16.5);
    path.lineTo(9, 16.5);
    path.lineTo(5, 20);
    path.lineTo(5, 6.5);
    path.quadTo(5, 4.5, 6, 4.5);
    path.closeSubpath();
    return path;
}

// The two short bars run from y = 3.5 to 7 and so straddle the frame's top edge at 5.5, like
// binding rings. The area below the rule at y = 10 stays free for day marks.
QPainterPath calendar()
{
    QPainterPath frame;
    frame.addRoundedRect(QRectF(4, 5.5, 16, 14.5), 2.5, 2.5);
    return thin(frame).united(thin(line(4, 10, 20, 10))).united(thin(line(8.5, 3.5, 8.5, 7))).united(thin(line(15.5, 3.5, 15.5, 7)));
}

// An empty result means the icon isn't in this group, and the search goes on with the next one. An
// icon left out of every group simply has no filled layer.
QPainterPath actionOutline(AppIcon icon)
{
    switch (icon) {
    case AppIcon::Plus:
        return bold(line(12, 5, 12, 19)).united(bold(line(5, 12, 19, 12)));
    case AppIcon::Remove:
        return bold(line(5, 12, 19, 12));
    case AppIcon::Close:
        return bold(line(6.5, 6.5, 17.5, 17.5)).united(bold(line(17.5, 6.5, 6.5, 17.5)));
    case AppIcon::Check:
        return thin(checkMark(1.1), 2.2);
    case AppIcon::Edit: {
        QPainterPath pencil = polyline({{4.5, 19.5}, {5.3, 15.6}, {15.6, 5.3}, {18.7, 8.4}, {8.4, 18.7}});
        // Closing adds the edge from (8.4, 18.7) back to the tip at (4.5, 19.5); the stroke would
        // otherwise leave it open.
        pencil.closeSubpath();
        return thin(pencil).united(thin(line(13.4, 7.5, 16.5, 10.6)));
    }
    case AppIcon::EditNote: {
        QPainterPath lines = bold(line(4, 7, 14, 7)).united(bold(line(4, 11, 14, 11))).united(bold(line(4, 15, 9, 15)));
        return lines.united(bold(polyline({{12, 19}, {12.5, 16.5}, {18.5, 10.5}, {20.5, 12.5}, {14.5, 18.5}, {12, 19}})));
    }
    case AppIcon::Delete: {
        // The bin is left open at the top because the wider lid line at y = 7.5 covers that side.
        const QPainterPath bin = polyline({{6.5, 7.5}, {7.5, 19.5}, {16.5, 19.5}, {17.5, 7.5}});
        const QPainterPath handle = polyline({{9.5, 7}, {9.5, 4.5}, {14.5, 4.5}, {14.5, 7}});
        return thin(bin).united(thin(line(4.5, 7.5, 19.5, 7.5))).united(thin(handle));
    }
    case AppIcon::DeleteSweep: {
        QPainterPath lines = bold(line(14, 7, 21, 7)).united(bold(line(14, 12, 19, 12))).united(bold(line(14, 17, 17, 17)));
        return lines.united(bold(rounded(3, 7, 8, 12, 1.5))).united(bold(line(2, 5, 12, 5)));
    }
    case AppIcon::CopyFilled:
        // The front sheet is used unstroked and so comes out solid, while the sheet behind it is
        // only a stroked open bracket.
        return rounded(7.6, 7.6, 12.8, 12.8, 2.4).united(thin(polyline({{5, 15.5}, {4.5, 15.5}, {4.5, 4.5}, {15.5, 4.5}, {15.5, 5}})));
    case AppIcon::AddLink: {
        // Two chain links with a plus beside them.
        const QPainterPath links = thin(rounded(2.5, 8, 9, 6, 3)).united(thin(rounded(9, 8, 9, 6, 3)));
        return links.united(thin(line(20, 14.5, 20, 21))).united(thin(line(16.75, 17.75, 23.25, 17.75)));
    }
    case AppIcon::Share:
        return thin(line(12, 3.5, 12, 14)).united(thin(polyline({{8.5, 7}, {12, 3.5}, {15.5, 7}})))
            .united(thin(polyline({{8, 10}, {5.5, 10}, {5.5, 20.5}, {18.5, 20.5}, {18.5, 10}, {16, 10}})));
    case AppIcon::Download:
        return thin(line(12, 4, 12, 15)).united(thin(polyline({{7.5, 10.8}, {12, 15.3}, {16.5, 10.8}})))
            .united(thin(line(5, 19.5, 19, 19.5)));
    case AppIcon::Install:
        return thin(rounded(4, 4, 16, 16, 3)).united(thin(line(12, 7.5, 12, 15)))
            .united(thin(polyline({{8.8, 12}, {12, 15.2}, {15.2, 12}})));
    case AppIcon::Logout:
        return thin(polyline({{10, 4}, {5, 4}, {5, 20}, {10, 20}})).united(thin(line(10, 12, 20, 12)))
            .united(thin(polyline({{16.5, 8.5}, {20, 12}, {16.5, 15.5}})));
    case AppIcon::Search:
        // The handle starts about 6.65 units from the lens centre, inside the ring's band of 5 to
        // 7, so the two areas join without a gap or a stub inside the lens.
        return bold(circle(10.5, 10.5, 6)).united(thin(line(15.2, 15.2, 20, 20), 2.2));
    case AppIcon::FilterList:
        return bold(line(4, 7, 20, 7)).united(bold(line(7, 12, 17, 12))).united(bold(line(10, 17, 14, 17)));
    default:
        return {};
    }
}

QPainterPath navigationOutline(AppIcon icon)
{
    switch (icon) {
    case AppIcon::ArrowBack:
        return bold(polyline({{11, 5.5}, {4.5, 12}, {11, 18.5}})).united(bold(line(5, 12, 19.5, 12)));
    case AppIcon::ChevronDown:
        return bold(polyline({{7, 10}, {12, 15}, {17, 10}}));
    case AppIcon::MoreVertical:
        // Circles passed on without thin or bold are filled discs. The same trick makes the dots
        // in the lock and the alert icons.
        return circle(12, 5.5, 1.8).united(circle(12, 12, 1.8)).united(circle(12, 18.5, 1.8));
    case AppIcon::Apps: {
        // Dots of radius 1.9 placed 6 units apart never touch, so they can share one path without
        // any costly union.
        QPainterPath path;
        for (const double x : {6.0, 12.0, 18.0})
            for (const double y : {6.0, 12.0, 18.0})
                path.addEllipse(QPointF(x, y), 1.9, 1.9);
        return path;
    }
    default:
        return {};
    }
}

QPainterPath thingOutline(AppIcon icon)
{
    switch (icon) {
    case AppIcon::Inbox: {
        QPainterPath frame;
        frame.addRoundedRect(QRectF(4, 4.5, 16, 15), 2.5, 2.5);
        // The tray line begins and ends at x = 4 and x = 20, exactly on the frame's sides, so the
        // strokes merge there.
        const QPainterPath tray = polyline({{4, 13.5}, {8.5, 13.5}, {10, 16}, {14, 16}, {15.5, 13.5}, {20, 13.5}});
        return thin(frame).united(thin(tray));
    }
    case AppIcon::Folder: {
        QPainterPath path;
        path.moveTo(3.5, 7);
        path.quadTo(3.5, 5, 5.5, 5);
        path.lineTo(9.3, 5);
        path.lineTo(11.5, 7.2);
        path.lineTo(18.5, 7.2);
        path.quadTo(20.5, 7.2, 20.5, 9.2);
        path.lineTo(20.5, 17);
        path.quadTo(20.5, 19, 18.5, 19);
        path.lineTo(5.5, 19);
        path.quadTo(3.5, 19, 3.5, 17);
        path.closeSubpath();
        return thin(path);
    }
    case AppIcon::Flag: {
        // The cloth is an open line that starts and ends at x = 6; the pole drawn along that edge
        // closes it.
        const QPainterPath cloth = polyline({{6, 4.5}, {18.5, 4.5}, {15.5, 9}, {18.5, 13.5}, {6, 13.5}});
        return thin(cloth).united(thin(line(6, 4.5, 6, 20)));
    }
    case AppIcon::Devices:
        return thin(rounded(2.5, 5, 13, 10, 1.6)).united(thin(line(5.5, 18.5, 12.5, 18.5))).united(thin(rounded(17, 8, 4.5, 11, 1.2)));
    case AppIcon::SystemUpdate:
        return thin(rounded(6, 2.5, 12, 19, 2.4)).united(thin(line(12, 7, 12, 14.5)))
            .united(thin(polyline({{9, 11.8}, {12, 14.8}, {15, 11.8}})));
    case AppIcon::Badge:
        return thin(rounded(3.5, 6, 17, 13, 2.5)).united(thin(circle(9, 12, 2))).united(thin(line(13.5, 11, 17, 11)))
            .united(thin(line(13.5, 14.5, 16, 14.5))).united(thin(polyline({{10, 6}, {10, 4}, {14, 4}, {14, 6}})));
    case AppIcon::Lock:
        // The shackle is the upper half of a circle of radius 4 centred at y = 10.5, so both its
        // ends stand on that height and run into the body.
        return thin(rounded(5, 10.5, 14, 10, 2.2)).united(thin(arc(12, 10.5, 4, 0, 180))).united(circle(12, 15.5, 1.4));
    case AppIcon::Key:
        return thin(circle(8, 14, 3.8)).united(thin(line(10.8, 11.2, 19.5, 4.5))).united(thin(line(16.4, 6.9, 18.4, 9.1)));
    default:
        return {};
    }
}

QPainterPath stateOutline(AppIcon icon)
{
    switch (icon) {
    case AppIcon::CircleOutline:
        return bold(circle(12, 12, 9));
    case AppIcon::CheckCircle:
        // The tick is cut out of the disc, so whatever lies behind the icon shows through it and
        // no second colour is needed.
        return circle(12, 12, 10).subtracted(thin(checkMark(0.85), 2.2));
    // All of these share one frame. Plain Calendar is finished with it, while the others get their
    // marks from drawTime, so a new variant needs a case in both places.
    case AppIcon::Calendar:
    case AppIcon::CalendarDay:
    case AppIcon::CalendarMonth:
    case AppIcon::CalendarRepeat:
    case AppIcon::EventNote:
    case AppIcon::EventAvailable:
    case AppIcon::Week:
        return calendar(); // the day marks are strokes on top
    case AppIcon::Repeat: {
        // The two halves are the same shape turned by 180 degrees about (12, 12): (4.5, 11)
        // matches (19.5, 13), and (18.5, 7) matches (5.5, 17). Keep that symmetry when moving a
        // point.
        const QPainterPath top = [] {
            QPainterPath path;
            path.moveTo(4.5, 11);
            path.lineTo(4.5, 9.5);
            path.quadTo(4.5, 7, 7, 7);
            path.lineTo(18.5, 7);
            return path;
        }();
        const QPainterPath bottom = [] {
            QPainterPath path;
            path.moveTo(19.5, 13);
            path.lineTo(19.5, 14.5);
            path.quadTo(19.5, 17, 17, 17);
            path.lineTo(5.5, 17);
            return path;
        }();
        return thin(top).united(thin(polyline({{15.5, 4}, {18.5, 7}, {15.5, 10}}))).united(thin(bottom))
            .united(thin(polyline({{8.5, 14}, {5.5, 17}, {8.5, 20}})));
    }
    case AppIcon::Refresh:
        // The arc runs from 60 to 350 degrees and leaves a 70-degree gap on the right. It starts
        // near (15.75, 5.5), which is where the arrowhead sits.
        return thin(arc(12, 12, 7.5, 60, 290)).united(thin(polyline({{16.2, 3.4}, {16.4, 6.4}, {13.4, 7}})));
    case AppIcon::ChatBubble:
        return bold(bubble());
    case AppIcon::SpeakerNotesOff:
        // The bar is simply merged with the bubble, without the clear gap that slashed leaves.
        return bold(bubble()).united(bold(line(3.5, 3.5, 20.5, 20.5)));
    default:
        return {};
    }
}

QPainterPath personOutline(AppIcon icon)
{
    if (icon != AppIcon::PersonAdd)
        return {};
    QPainterPath body;
    body.moveTo(3, 19.5);
    body.cubicTo(3, 15, 16, 15, 16, 19.5);
    return thin(circle(9.5, 8, 3.5)).united(thin(body)).united(thin(line(19, 8, 19, 14))).united(thin(line(16, 11, 22, 11)));
}

QPainterPath alertOutline(AppIcon icon)
{
    switch (icon) {
    case AppIcon::ErrorOutline:
        return bold(circle(12, 12, 9)).united(bold(line(12, 7.5, 12, 12.8))).united(circle(12, 16.3, 1.2));
    case AppIcon::Warning: {
        QPainterPath triangle = polyline({{12, 3.5}, {21, 19.5}, {3, 19.5}});
        triangle.closeSubpath();
        return thin(triangle).united(thin(line(12, 9.5, 12, 13.8))).united(circle(12, 16.8, 1.1));
    }
    case AppIcon::Eye:
        return eye();
    case AppIcon::EyeOff:
        return slashed(eye(), line(4, 4, 20, 20));
    default:
        return {};
    }
}

QPainterPath syncOutline(AppIcon icon)
{
    switch (icon) {
    case AppIcon::SyncAlt:
        return bold(line(4, 9, 19, 9)).united(bold(polyline({{15.5, 5.5}, {19, 9}, {15.5, 12.5}})))
            .united(bold(line(20, 15, 5, 15))).united(bold(polyline({{8.5, 11.5}, {5, 15}, {8.5, 18.5}})));
    case AppIcon::SyncProblem: {
        // The arcs cover 100 to 240 and 280 to 420 degrees, leaving gaps of 40 degrees at the top
        // and bottom. The second arrowhead is the first one turned by 180 degrees.
        QPainterPath all = thin(arc(12, 12, 8, 100, 140)).united(thin(arc(12, 12, 8, 280, 140)));
        all = all.united(thin(polyline({{3.2, 9.2}, {4.5, 12.4}, {7.4, 10.6}})));
        all = all.united(thin(polyline({{20.8, 14.8}, {19.5, 11.6}, {16.6, 13.4}})));
        return all.united(thin(line(12, 8, 12, 12.6))).united(circle(12, 15.6, 1.1));
    }
    case AppIcon::CloudOff:
        return slashed(cloud(), line(3.5, 3.5, 20.5, 20.5));
    case AppIcon::CloudDone:
        return cloudWith(polyline({{9.6, 14.4}, {11.6, 16.3}, {15.2, 12.6}}));
    case AppIcon::CloudSync:
        return cloudWith(arc(12.6, 14.4, 2.6, 30, 270));
    case AppIcon::CloudUpload:
        return cloudWith(line(12.6, 17.4, 12.6, 11.6)).united(thin(polyline({{10.4, 13.6}, {12.6, 11.4}, {14.8, 13.6}}), 1.6));
    case AppIcon::CloudQueue:
        // Each mark is a line just 0.1 unit long, so the stroke width gives it its size. The marks
        // sit 2.9 units apart.
        return cloudWith(line(9.8, 14.8, 9.9, 14.8)).united(thin(line(12.7, 14.8, 12.8, 14.8), 1.6))
            .united(thin(line(15.6, 14.8, 15.7, 14.8), 1.6));
    default:
        return {};
    }
}

} // namespace

QPainterPath appIconOutline(AppIcon icon)
{
    // The first group with a path wins, so an icon handled in two groups would show only the
    // earlier one. An empty result is normal for icons made of strokes alone.
    for (const auto part : {actionOutline, navigationOutline, thingOutline, stateOutline, personOutline, alertOutline, syncOutline}) {
        QPainterPath outline = part(icon);
        if (!outline.isEmpty())
            return outline;
    }
    return {};
}

} // namespace korvane
