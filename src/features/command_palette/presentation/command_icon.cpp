/*
 * Draws the command icons as line art in a given box and colour. An icon that has a counterpart in
 * the shell's set is handed to the shell's painter; the others are drawn here on a 24 by 24 grid
 * that is scaled to the box. The entry function sets up transform, pen and an empty brush, and the
 * shape helpers depend on that state. A shape that needs a fill sets the brush and clears it again
 * afterwards.
 */
#include "features/command_palette/presentation/command_icon.h"

#include "features/shell/presentation/shell_icon.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <optional>

namespace korvane {

namespace {

// Some commands share one picture, such as CalendarDay and Today. An empty result sends the icon
// on to paintOwn, so an icon listed in both switches would be drawn by the shell.
std::optional<ShellIconKind> shellKindOf(CommandIcon icon)
{
    switch (icon) {
    case CommandIcon::Search:
        return ShellIconKind::Search;
    case CommandIcon::Inbox:
        return ShellIconKind::Inbox;
    case CommandIcon::CalendarDay:
    case CommandIcon::Today:
        return ShellIconKind::CalendarDay;
    case CommandIcon::EventNote:
        return ShellIconKind::EventNote;
    case CommandIcon::Grid:
        return ShellIconKind::Grid;
    case CommandIcon::BarChart:
        return ShellIconKind::BarChart;
    case CommandIcon::Settings:
        return ShellIconKind::Gear;
    case CommandIcon::Person:
        return ShellIconKind::Person;
    case CommandIcon::CircleCheck:
    case CommandIcon::TaskDone:
        return ShellIconKind::CheckCircle;
    case CommandIcon::CircleFilled:
        return ShellIconKind::Dot;
    case CommandIcon::Tag:
        return ShellIconKind::Tag;
    case CommandIcon::Bell:
        return ShellIconKind::Bell;
    case CommandIcon::Folder:
        return ShellIconKind::Folder;
    case CommandIcon::Copy:
        return ShellIconKind::Copy;
    case CommandIcon::Archive:
        return ShellIconKind::Archive;
    case CommandIcon::Delete:
        return ShellIconKind::Delete;
    case CommandIcon::Close:
        return ShellIconKind::Close;
    case CommandIcon::More:
        return ShellIconKind::More;
    case CommandIcon::Add:
        return ShellIconKind::Add;
    default:
        return std::nullopt;
    }
}

void line(QPainter& p, qreal x1, qreal y1, qreal x2, qreal y2)
{
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// Outline, header rule at y = 10 and two binding rings. The callers put their own marks below the
// rule, between y = 12.5 and 17.5.
void calendarFrame(QPainter& p)
{
    p.drawRoundedRect(QRectF(4, 5.5, 16, 14.5), 2.5, 2.5);
    line(p, 4, 10, 20, 10);
    line(p, 8.5, 3.5, 8.5, 7);
    line(p, 15.5, 3.5, 15.5, 7);
}

// The brush is cleared even when it was not set, so the function leaves the painter ready for
// outline shapes.
void flagShape(QPainter& p, bool filled, const QColor& color)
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

// The eight rays are 45 degrees apart and run from r + 2 to r + 4. With the radius of 4 used here
// they span 6 to 8 units from the centre, so the sun stays within 4 to 20 on the grid.
void sunShape(QPainter& p, qreal cx, qreal cy, qreal r)
{
    p.drawEllipse(QPointF(cx, cy), r, r);
    for (int i = 0; i < 8; ++i) {
        const qreal angle = i * M_PI / 4;
        line(p, cx + (r + 2) * std::cos(angle), cy + (r + 2) * std::sin(angle), cx + (r + 4) * std::cos(angle),
             cy + (r + 4) * std::sin(angle));
    }
}

void bookmarkShape(QPainter& p)
{
    p.drawPolygon(QPolygonF({QPointF(6.5, 4), QPointF(17.5, 4), QPointF(17.5, 20.5), QPointF(12, 16.5),
                             QPointF(6.5, 20.5)}));
}

void labelShape(QPainter& p)
{
    QPainterPath path;
    path.moveTo(4, 6.5);
    path.lineTo(15, 6.5);
    path.lineTo(20.5, 12);
    path.lineTo(15, 17.5);
    path.lineTo(4, 17.5);
    path.closeSubpath();
    p.drawPath(path);
}

// Expects the painter as paintCommandIcon prepares it: grid coordinates with y pointing down, a
// round pen and no brush. An icon with no case here or in shellKindOf leaves the box empty without
// any notice.
void paintOwn(QPainter& p, CommandIcon icon, const QColor& color)
{
    switch (icon) {
    case CommandIcon::AddTask:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        line(p, 12, 8, 12, 16);
        line(p, 8, 12, 16, 12);
        break;
    case CommandIcon::NewFolder:
        p.drawPolygon(QPolygonF({QPointF(3.5, 6), QPointF(9.5, 6), QPointF(11.5, 8), QPointF(20.5, 8),
                                 QPointF(20.5, 19), QPointF(3.5, 19)}));
        line(p, 12, 11, 12, 16.5);
        line(p, 9.25, 13.75, 14.75, 13.75);
        break;
    case CommandIcon::History:
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock,
        // and a negative span runs clockwise. From 200 degrees, 310 clockwise ends at 250, which
        // leaves a gap of 50 degrees at the lower left.
        p.drawArc(QRectF(4, 4, 16, 16), 200 * 16, -310 * 16);
        p.drawPolyline(QPolygonF({QPointF(3.2, 8.5), QPointF(4.6, 12.2), QPointF(7.8, 10.4)}));
        p.drawPolyline(QPolygonF({QPointF(12, 8), QPointF(12, 12.5), QPointF(15, 14.5)}));
        break;
    case CommandIcon::EventAvailable:
        calendarFrame(p);
        p.drawPolyline(QPolygonF({QPointF(8.5, 14.5), QPointF(11, 17), QPointF(15.5, 12.5)}));
        break;
    case CommandIcon::CalendarMonth:
        calendarFrame(p);
        // A point drawn with a round pen is a dot as wide as the pen, so this gives two rows of
        // three dots.
        for (qreal y : {13.5, 17.0})
            for (qreal x : {8.0, 12.0, 16.0})
                p.drawPoint(QPointF(x, y));
        break;
    case CommandIcon::PersonOff:
        p.drawEllipse(QPointF(12, 8.5), 3.6, 3.6);
        // The rectangle reaches down to y = 26, past the grid, but only its upper half is drawn:
        // shoulders from y = 14 to 20.
        p.drawArc(QRectF(5, 14, 14, 12), 0, 180 * 16);
        line(p, 4, 4, 20, 20);
        break;
    case CommandIcon::DarkMode: {
        QPainterPath moon;
        moon.addEllipse(QPointF(12, 12), 8, 8);
        QPainterPath cut;
        cut.addEllipse(QPointF(16, 8.5), 6.5, 6.5);
        // Subtracting the paths gives one closed crescent outline; drawing two circles would show
        // the hidden part of both.
        p.drawPath(moon.subtracted(cut));
        break;
    }
    case CommandIcon::LightMode:
    case CommandIcon::Sun:
        sunShape(p, 12, 12, 4);
        break;
    case CommandIcon::Checklist:
        p.drawPolyline(QPolygonF({QPointF(3.5, 7), QPointF(5.5, 9), QPointF(9, 5.5)}));
        p.drawPolyline(QPolygonF({QPointF(3.5, 15), QPointF(5.5, 17), QPointF(9, 13.5)}));
        line(p, 12, 7.5, 20.5, 7.5);
        line(p, 12, 15.5, 20.5, 15.5);
        break;
    case CommandIcon::CircleEmpty:
        p.drawEllipse(QPointF(12, 12), 8, 8);
        break;
    case CommandIcon::Label:
        labelShape(p);
        break;
    case CommandIcon::OpenInNew:
        p.drawPolyline(QPolygonF({QPointF(11, 5), QPointF(5, 5), QPointF(5, 19), QPointF(19, 19), QPointF(19, 13)}));
        line(p, 11.5, 12.5, 19.5, 4.5);
        p.drawPolyline(QPolygonF({QPointF(14, 4.5), QPointF(19.5, 4.5), QPointF(19.5, 10)}));
        break;
    case CommandIcon::Replay:
        // Runs 300 degrees counter-clockwise from 110 to 50, which leaves a gap of 60 degrees at
        // the top. The arrowhead's tip at (9.5, 6) sits by the start of the arc.
        p.drawArc(QRectF(5, 6, 14, 14), 110 * 16, 300 * 16);
        p.drawPolyline(QPolygonF({QPointF(12.5, 3), QPointF(9.5, 6), QPointF(12.5, 9)}));
        break;
    case CommandIcon::Flag:
        flagShape(p, false, color);
        break;
    case CommandIcon::FlagFilled:
        flagShape(p, true, color);
        break;
    case CommandIcon::FlagCircle:
        // Pole and pennant are drawn smaller than in flagShape to fit inside the circle.
        p.drawEllipse(QPointF(12, 12), 9, 9);
        line(p, 9.5, 17, 9.5, 7);
        p.drawPolygon(QPolygonF({QPointF(9.5, 7.2), QPointF(16, 7.2), QPointF(14.5, 9.6), QPointF(16, 12),
                                 QPointF(9.5, 12)}));
        break;
    case CommandIcon::BellOff: {
        QPainterPath bell;
        bell.moveTo(6, 17);
        bell.lineTo(6, 11);
        bell.cubicTo(6, 7.2, 8.6, 4.8, 12, 4.8);
        bell.cubicTo(15.4, 4.8, 18, 7.2, 18, 11);
        bell.lineTo(18, 17);
        bell.closeSubpath();
        p.drawPath(bell);
        line(p, 4.5, 17, 19.5, 17);
        line(p, 4, 4, 20, 20);
        break;
    }
    case CommandIcon::Weekend:
        p.drawRoundedRect(QRectF(5.5, 7, 13, 7), 2, 2);
        p.drawRoundedRect(QRectF(3, 11, 18, 6), 2, 2);
        line(p, 5, 17, 5, 19.5);
        line(p, 19, 17, 19, 19.5);
        break;
    case CommandIcon::NextWeek:
        calendarFrame(p);
        p.drawPolyline(QPolygonF({QPointF(11, 12.5), QPointF(14, 15), QPointF(11, 17.5)}));
        break;
    case CommandIcon::TimeLapse:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.setBrush(color);
        // Starts at twelve o'clock and covers 120 degrees clockwise, a filled third of the disc
        // that ends at four o'clock.
        p.drawPie(QRectF(7, 7, 10, 10), 90 * 16, -120 * 16);
        p.setBrush(Qt::NoBrush);
        break;
    case CommandIcon::Twilight:
        // The upper half of a circle centred on y = 15, so it rests on the horizon line drawn
        // next.
        p.drawArc(QRectF(7, 10, 10, 10), 0, 180 * 16);
        line(p, 3.5, 15, 20.5, 15);
        line(p, 12, 5, 12, 7.5);
        line(p, 5.5, 8.5, 7.2, 10.2);
        line(p, 18.5, 8.5, 16.8, 10.2);
        line(p, 8, 19, 16, 19);
        break;
    case CommandIcon::Clock:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawPolyline(QPolygonF({QPointF(12, 7.5), QPointF(12, 12), QPointF(15, 14)}));
        break;
    case CommandIcon::ChevronRight:
        p.drawPolyline(QPolygonF({QPointF(9.5, 6.5), QPointF(15, 12), QPointF(9.5, 17.5)}));
        break;
    case CommandIcon::ArrowBack:
        line(p, 5, 12, 19, 12);
        p.drawPolyline(QPolygonF({QPointF(11, 6), QPointF(5, 12), QPointF(11, 18)}));
        break;
    case CommandIcon::Tune:
        line(p, 4, 7, 20, 7);
        line(p, 4, 17, 20, 17);
        // The knobs are filled so that the lines drawn before them do not show through.
        p.setBrush(color);
        p.drawEllipse(QPointF(9, 7), 2.2, 2.2);
        p.drawEllipse(QPointF(15, 17), 2.2, 2.2);
        p.setBrush(Qt::NoBrush);
        break;
    case CommandIcon::ListLayout:
        for (qreal y : {7.0, 12.0, 17.0}) {
            p.drawPoint(QPointF(5, y));
            line(p, 9, y, 20, y);
        }
        break;
    case CommandIcon::BoardLayout:
        p.drawRoundedRect(QRectF(3.5, 4.5, 5, 15), 1.2, 1.2);
        p.drawRoundedRect(QRectF(9.5, 4.5, 5, 10), 1.2, 1.2);
        p.drawRoundedRect(QRectF(15.5, 4.5, 5, 12.5), 1.2, 1.2);
        break;
    case CommandIcon::Filter:
        p.drawPolygon(QPolygonF({QPointF(4, 5), QPointF(20, 5), QPointF(14, 12.5), QPointF(14, 19), QPointF(10, 17),
                                 QPointF(10, 12.5)}));
        break;
    case CommandIcon::FilterOff:
        // The same funnel as Filter; a change to one outline has to be made in both.
        p.drawPolygon(QPolygonF({QPointF(4, 5), QPointF(20, 5), QPointF(14, 12.5), QPointF(14, 19), QPointF(10, 17),
                                 QPointF(10, 12.5)}));
        line(p, 3.5, 3.5, 20.5, 20.5);
        break;
    case CommandIcon::Bookmark:
        bookmarkShape(p);
        break;
    case CommandIcon::BookmarkAdd:
        bookmarkShape(p);
        line(p, 12, 7.5, 12, 12.5);
        line(p, 9.5, 10, 14.5, 10);
        break;
    case CommandIcon::WaterDrop: {
        QPainterPath drop;
        drop.moveTo(12, 3.5);
        drop.cubicTo(12, 3.5, 5.5, 10.5, 5.5, 14);
        drop.cubicTo(5.5, 17.8, 8.4, 20.5, 12, 20.5);
        drop.cubicTo(15.6, 20.5, 18.5, 17.8, 18.5, 14);
        drop.cubicTo(18.5, 10.5, 12, 3.5, 12, 3.5);
        p.drawPath(drop);
        break;
    }
    case CommandIcon::Insights:
        p.drawPolyline(QPolygonF({QPointF(3.5, 17), QPointF(9, 11), QPointF(13, 14.5), QPointF(20.5, 6.5)}));
        p.setBrush(color);
        // The dots mark each bend and the end of the line; its starting point gets none.
        for (const QPointF dot : {QPointF(9, 11), QPointF(13, 14.5), QPointF(20.5, 6.5)})
            p.drawEllipse(dot, 1.3, 1.3);
        p.setBrush(Qt::NoBrush);
        break;
    case CommandIcon::Help:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        // From 160 degrees, 250 clockwise ends at the bottom of the circle, at (12, 12.6), exactly
        // where the stem below begins.
        p.drawArc(QRectF(9.2, 7, 5.6, 5.6), 160 * 16, -250 * 16);
        line(p, 12, 12.6, 12, 13.8);
        p.drawPoint(QPointF(12, 16.8));
        break;
    default:
        break;
    }
}

} // namespace

// The box may have any size and position. One that is not square stretches the icons drawn here,
// since width and height are scaled separately.
void paintCommandIcon(QPainter& painter, CommandIcon icon, const QRectF& box, const QColor& color)
{
    if (icon == CommandIcon::None)
        return;
    // Passes the painter on before any of its state is changed, with the box still in the caller's
    // coordinates.
    if (const auto kind = shellKindOf(icon)) {
        paintShellIcon(painter, *kind, box, color);
        return;
    }
    // Paired with restore() at the end, so the caller gets back its transform, pen, brush and
    // hints. A return added between the two would break that.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Translating before scaling keeps the offset in the caller's units. For a 48 by 48 box at
    // (10, 20) the scale is 2, and the grid point (12, 12) lands on (34, 44).
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    // The width is in grid units and grows with the box: 1.8 becomes 3.6 in a box of 48.
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The caller's brush could otherwise fill shapes that are meant as outlines.
    painter.setBrush(Qt::NoBrush);
    paintOwn(painter, icon, color);
    painter.restore();
}

} // namespace korvane
