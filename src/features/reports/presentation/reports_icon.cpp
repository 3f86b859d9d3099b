/*
 * Turns an icon value into a filled shape on a 24-unit grid and paints it into the box and colour
 * the caller gives. Lines are first widened into areas by stroke() and then merged, so each
 * picture ends up as one path for a single fill. paintReportsIcon sends three icons to the shared
 * kit painter and the others through outlineOf. A separate mapping turns the badge icons of feed
 * events into the same set.
 */
#include "features/reports/presentation/reports_icon.h"

#include "shared/widgets/app_icon.h"
#include "shared/widgets/icon_paths.h"

#include <QPainter>
#include <QPainterPath>

namespace korvane {

namespace {

constexpr double kStroke = 2.0;

// Returns the outline of a drawn line, not the line itself, so the result is meant to be filled.
// Shapes passed on without this call stay solid.
QPainterPath stroke(const QPainterPath& path, double width = kStroke)
{
    return icon_paths::stroked(path, width);
}

using icon_paths::circle;
using icon_paths::polyline;

using icon_paths::rounded;

// The last curve ends at the starting point (6, 4.5), so closing the path adds no visible edge and
// only joins the ends. The points (9, 16.5), (5, 20) and the left side form the tail at the lower
// left.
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

// Parts are joined with united() because a path fills by the odd-even rule by default: in Add the
// two bars cross at (12, 12), and simply appending one to the other would leave a hole there.
QPainterPath outlineOf(ReportsIcon icon)
{
    switch (icon) {
    case ReportsIcon::Add: return stroke(polyline({{12, 5}, {12, 19}})).united(stroke(polyline({{5, 12}, {19, 12}})));
    case ReportsIcon::Check: return stroke(polyline({{5, 12.5}, {10, 17.5}, {19, 7}}));
    case ReportsIcon::RadioOff: return stroke(circle(12, 12, 8));
    case ReportsIcon::Remove: return stroke(polyline({{5, 12}, {19, 12}}));
    case ReportsIcon::DeleteSweep: {
        QPainterPath lines = stroke(polyline({{14, 7}, {21, 7}})).united(stroke(polyline({{14, 12}, {19, 12}})));
        lines = lines.united(stroke(polyline({{14, 17}, {17, 17}})));
        return lines.united(stroke(rounded(3, 7, 8, 12, 1.5))).united(stroke(polyline({{2, 5}, {12, 5}})));
    }
    case ReportsIcon::PersonOutline: {
        QPainterPath body;
        body.moveTo(5, 19.5);
        body.quadTo(5, 14, 12, 14);
        body.quadTo(19, 14, 19, 19.5);
        return stroke(circle(12, 8, 3.5)).united(stroke(body));
    }
    case ReportsIcon::ChatBubble: return stroke(bubble());
    case ReportsIcon::EditNote: {
        QPainterPath lines = stroke(polyline({{4, 7}, {14, 7}})).united(stroke(polyline({{4, 11}, {14, 11}})));
        lines = lines.united(stroke(polyline({{4, 15}, {9, 15}})));
        // The pencil repeats its first point (12, 19) at the end to come back to its tip, as
        // polyline is given no closing flag.
        return lines.united(stroke(polyline({{12, 19}, {12.5, 16.5}, {18.5, 10.5}, {20.5, 12.5}, {14.5, 18.5}, {12, 19}})));
    }
    case ReportsIcon::SpeakerNotesOff: return stroke(bubble()).united(stroke(polyline({{3.5, 3.5}, {20.5, 20.5}})));
    case ReportsIcon::SyncAlt:
        return stroke(polyline({{4, 9}, {19, 9}})).united(stroke(polyline({{15.5, 5.5}, {19, 9}, {15.5, 12.5}})))
            .united(stroke(polyline({{20, 15}, {5, 15}})))
            .united(stroke(polyline({{8.5, 11.5}, {5, 15}, {8.5, 18.5}})));
    case ReportsIcon::Repeat:
        return stroke(polyline({{5, 12}, {5, 8}, {18, 8}})).united(stroke(polyline({{15, 5}, {18, 8}, {15, 11}})))
            .united(stroke(polyline({{19, 12}, {19, 16}, {6, 16}})))
            .united(stroke(polyline({{9, 13}, {6, 16}, {9, 19}})));
    case ReportsIcon::History: {
        QPainterPath arc;
        // arcMoveTo puts the pen on the circle first; without it arcTo would draw a line from the
        // path's origin. Qt measures angles counter-clockwise from three o'clock, so a sweep of
        // -330 from 200 runs clockwise and ends at 230, leaving a 30 degree gap at the lower left.
        arc.arcMoveTo(QRectF(4, 4, 16, 16), 200);
        arc.arcTo(QRectF(4, 4, 16, 16), 200, -330);
        return stroke(arc).united(stroke(polyline({{12, 8}, {12, 12}, {15, 14}})));
    }
    case ReportsIcon::List: {
        QPainterPath path;
        // Each row is a line and a bullet. The bullet's stroke is 2.4 wide, so its half width of
        // 1.2 is more than the radius of 0.6: the middle closes up and a solid dot of about 1.8
        // radius remains.
        for (const double y : {7.0, 12.0, 17.0})
            path = path.united(stroke(polyline({{9, y}, {20, y}}))).united(stroke(circle(5, y, 0.6), 2.4));
        return path;
    }
    case ReportsIcon::Filter:
        return stroke(polyline({{4, 7}, {20, 7}})).united(stroke(polyline({{7, 12}, {17, 12}})))
            .united(stroke(polyline({{10, 17}, {14, 17}})));
    case ReportsIcon::Apps: {
        QPainterPath path;
        // Centres are 6 apart and each dot is 3.8 across, leaving 2.2 between neighbours. As the
        // dots never overlap, they can be added without united().
        for (const double x : {6.0, 12.0, 18.0})
            for (const double y : {6.0, 12.0, 18.0})
                path.addEllipse(QPointF(x, y), 1.9, 1.9);
        return path;
    }
    case ReportsIcon::Tag: {
        QPainterPath tag = polyline({{4, 4.5}, {11.5, 4.5}, {20, 13}, {13, 20}, {4, 11.5}});
        // Adds the missing left edge from (4, 11.5) back to (4, 4.5) before stroking. The hole of
        // the tag is a solid dot, since that circle is not stroked.
        tag.closeSubpath();
        return stroke(tag).united(circle(8.3, 8.8, 1.5));
    }
    case ReportsIcon::Group: {
        QPainterPath body;
        body.moveTo(3, 19);
        body.quadTo(3, 14, 9, 14);
        body.quadTo(15, 14, 15, 19);
        QPainterPath second;
        second.moveTo(15.5, 13.5);
        second.quadTo(21, 14, 21, 19);
        return stroke(circle(9, 8.5, 3)).united(stroke(body)).united(stroke(polyline({{15, 5.5}, {16, 5.5}})))
            .united(stroke(circle(16.5, 8.5, 2.5))).united(stroke(second));
    }
    case ReportsIcon::ChevronRight: return stroke(polyline({{9.5, 6}, {15.5, 12}, {9.5, 18}}));
    case ReportsIcon::Flag: {
        // The cloth is left open on its left side, where the pole from (6, 4.5) to (6, 20.5)
        // covers the gap.
        QPainterPath flag = polyline({{6, 4.5}, {18, 4.5}, {15, 9}, {18, 13.5}, {6, 13.5}});
        return stroke(flag).united(stroke(polyline({{6, 4.5}, {6, 20.5}})));
    }
    case ReportsIcon::Today:
        // The frame, the header line and the two rings are stroked, while the 4 × 4 day mark at
        // the end is filled.
        return stroke(rounded(4, 5.5, 16, 14.5, 2)).united(stroke(polyline({{4, 10}, {20, 10}})))
            .united(stroke(polyline({{8, 3.5}, {8, 6.5}})))
            .united(stroke(polyline({{16, 3.5}, {16, 6.5}})))
            .united(rounded(8, 13, 4, 4, 0.8));
    case ReportsIcon::Refresh: {
        QPainterPath arc;
        arc.arcMoveTo(QRectF(5, 5, 14, 14), 60);
        // Sweeps 300 degrees counter-clockwise from 60 and stops at three o'clock, so the gap is
        // at the upper right. The arrow head sits around the arc's start, near (15.5, 5.9).
        arc.arcTo(QRectF(5, 5, 14, 14), 60, 300);
        return stroke(arc).united(stroke(polyline({{15.5, 3.5}, {15.5, 6.9}, {19, 6.9}})));
    }
    case ReportsIcon::Search: return stroke(circle(10.5, 10.5, 5.5)).united(stroke(polyline({{15, 15}, {20, 20}})));
    case ReportsIcon::Close: return stroke(polyline({{6, 6}, {18, 18}})).united(stroke(polyline({{18, 6}, {6, 18}})));
    // These three have no outline here because paintReportsIcon paints them from the kit before it
    // gets to this function; asking for one gives an empty path.
    case ReportsIcon::Folder:
    case ReportsIcon::Inbox:
    case ReportsIcon::CheckCircle: break;
    }
    return {};
}

} // namespace

ReportsIcon reportsIconFor(ActivityBadgeIcon icon)
{
    switch (icon) {
    case ActivityBadgeIcon::Add: return ReportsIcon::Add;
    case ActivityBadgeIcon::Check: return ReportsIcon::Check;
    case ActivityBadgeIcon::RadioOff: return ReportsIcon::RadioOff;
    case ActivityBadgeIcon::Remove: return ReportsIcon::Remove;
    case ActivityBadgeIcon::DeleteSweep: return ReportsIcon::DeleteSweep;
    case ActivityBadgeIcon::PersonOutline: return ReportsIcon::PersonOutline;
    case ActivityBadgeIcon::ChatBubble: return ReportsIcon::ChatBubble;
    case ActivityBadgeIcon::EditNote: return ReportsIcon::EditNote;
    case ActivityBadgeIcon::SpeakerNotesOff: return ReportsIcon::SpeakerNotesOff;
    case ActivityBadgeIcon::SyncAlt: return ReportsIcon::SyncAlt;
    case ActivityBadgeIcon::Repeat: return ReportsIcon::Repeat;
    case ActivityBadgeIcon::History: return ReportsIcon::History;
    }
    // Reached only by a value without a case above, which then shows as History.
    return ReportsIcon::History;
}

void paintReportsIcon(QPainter& painter, ReportsIcon icon, const QRectF& box, const QColor& color)
{
    switch (icon) {
    case ReportsIcon::Folder: paintAppIcon(painter, AppIcon::Folder, box, color); return;
    case ReportsIcon::Inbox: paintAppIcon(painter, AppIcon::Inbox, box, color); return;
    case ReportsIcon::CheckCircle: paintAppIcon(painter, AppIcon::CheckCircle, box, color); return;
    // All other icons go on to outlineOf. A new ReportsIcon therefore needs a case in one of the
    // two switches, or it ends up here with an empty path.
    default: break;
    }
    paintIconOutline(painter, outlineOf(icon), box, color);
}

} // namespace korvane
