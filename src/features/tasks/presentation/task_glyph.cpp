/*
 * Draws a line icon by stroking shapes laid out on a 24 by 24 grid. Grid turns design coordinates
 * into painter coordinates for the given box, and line() and polyline() pass their points through
 * it, so every number in the cases is in grid units. paintTaskGlyph() sets one round-capped pen
 * with no brush, then picks the shapes by glyph. Related glyphs share a case and differ in a last
 * detail. The painter's state is saved first and restored last, so the caller's pen and brush
 * survive.
 */
#include "features/tasks/presentation/task_glyph.h"

#include <QPainter>
#include <QPainterPath>

namespace korvane {

namespace {

// Maps the 24-unit design grid onto the box.
class Grid
{
public:
    // The shorter side sets the unit, so a box that isn't square keeps the icon's proportions. A
    // 48 by 24 box gives a unit of 1, not 2.
    explicit Grid(const QRectF& box)
        : m_box(box)
        , m_unit(std::min(box.width(), box.height()) / 24.0)
    {
    }
    // Centres the grid in the box: the square's corner lies half a side from the box's centre. In
    // a 48 by 24 box at the origin, p(0, 0) gives (12, 0), leaving 12 free on either side.
    QPointF p(double x, double y) const
    {
        const double side = m_unit * 24.0;
        return {m_box.center().x() - side / 2 + x * m_unit, m_box.center().y() - side / 2 + y * m_unit};
    }
    // Maps both corners, so position and size scale together.
    QRectF r(double x, double y, double w, double h) const { return QRectF(p(x, y), p(x + w, y + h)); }
    // For lengths such as stroke widths and corner radii, which scale but take no offset.
    double u(double v) const { return v * m_unit; }

private:
    QRectF m_box;
    double m_unit;
};

void line(QPainter& painter, const Grid& g, double x1, double y1, double x2, double y2)
{
    painter.drawLine(g.p(x1, y1), g.p(x2, y2));
}

// One path rather than separate lines, so the corners get the pen's round joins. It stays open
// unless the last point repeats the first, and the current brush would fill it, so callers keep
// the brush off for plain strokes.
void polyline(QPainter& painter, const Grid& g, std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first)
            path.moveTo(g.p(point.x(), point.y()));
        else
            path.lineTo(g.p(point.x(), point.y()));
        first = false;
    }
    painter.drawPath(path);
}

} // namespace

void paintTaskGlyph(QPainter& painter, TaskGlyph glyph, const QRectF& box, const QColor& color)
{
    const Grid g(box);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Two grid units wide, but never under 1: a 24 box gives 2, and a box of 12 or less stays at 1
    // so that the strokes don't fade.
    QPen pen(color, std::max(1.0, g.u(2.0)), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // There is no default: a new TaskGlyph value needs its own case here, or it paints nothing.
    switch (glyph) {
    case TaskGlyph::Calendar:
    case TaskGlyph::Today:
    case TaskGlyph::Event:
        painter.drawRoundedRect(g.r(3.5, 5, 17, 15.5), g.u(2.5), g.u(2.5));
        line(painter, g, 3.5, 10, 20.5, 10);
        line(painter, g, 8, 3, 8, 6.5);
        line(painter, g, 16, 3, 16, 6.5);
        if (glyph == TaskGlyph::Today) {
            // The brush goes on only after the frame is drawn, otherwise the whole calendar would
            // be filled.
            painter.setBrush(color);
            painter.drawRect(g.r(7.5, 13, 4, 4));
        } else if (glyph == TaskGlyph::Event) {
            polyline(painter, g, {{8.5, 15}, {11, 17.5}, {15.5, 13}});
        }
        break;
    case TaskGlyph::Repeat:
        polyline(painter, g, {{4, 11}, {4, 8}, {18, 8}});
        polyline(painter, g, {{15, 5}, {18, 8}, {15, 11}});
        polyline(painter, g, {{20, 13}, {20, 16}, {6, 16}});
        polyline(painter, g, {{9, 13}, {6, 16}, {9, 19}});
        break;
    case TaskGlyph::Clock:
    case TaskGlyph::Alarm:
        // Alarm is the clock face moved down 2 units, its centre at (12, 13) instead of (12, 11),
        // to make room for the two strokes at the top corners. The hands below shift by the same
        // 2, so their elbow stays on the centre.
        painter.drawEllipse(g.r(4, glyph == TaskGlyph::Alarm ? 5 : 3, 16, 16));
        polyline(painter, g, {{12, glyph == TaskGlyph::Alarm ? 9.0 : 7.0}, {12, glyph == TaskGlyph::Alarm ? 13.0 : 11.0},
                              {15, glyph == TaskGlyph::Alarm ? 15.0 : 13.0}});
        if (glyph == TaskGlyph::Alarm) {
            line(painter, g, 3, 5, 6, 2.5);
            line(painter, g, 21, 5, 18, 2.5);
        }
        break;
    case TaskGlyph::Pin: {
        QPainterPath path;
        path.moveTo(g.p(12, 21));
        path.cubicTo(g.p(7, 15), g.p(5, 12), g.p(5, 9.5));
        // The arc's box is centred on (12, 9.5), so 180 degrees is (5, 9.5), just where the first
        // curve ended, and no joining line appears. The negative sweep runs clockwise over the top
        // to (19, 9.5), where the second curve starts back to the tip.
        path.arcTo(g.r(5, 2.5, 14, 14), 180, -180);
        path.cubicTo(g.p(19, 12), g.p(17, 15), g.p(12, 21));
        painter.drawPath(path);
        painter.drawEllipse(g.r(9.5, 7, 5, 5));
        break;
    }
    case TaskGlyph::Payments:
        painter.drawRoundedRect(g.r(2.5, 6, 19, 12), g.u(2), g.u(2));
        painter.drawEllipse(g.r(9.5, 9.5, 5, 5));
        break;
    case TaskGlyph::Flag:
        painter.drawEllipse(g.r(2.5, 2.5, 19, 19));
        line(painter, g, 9, 7, 9, 17.5);
        // Starts and ends on the pole at x = 9, so the pole closes the shape. The point at (14,
        // 10) cuts the notch.
        polyline(painter, g, {{9, 7.5}, {16, 7.5}, {14, 10}, {16, 12.5}, {9, 12.5}});
        break;
    case TaskGlyph::Checklist:
        polyline(painter, g, {{3, 7}, {5, 9}, {8.5, 5}});
        polyline(painter, g, {{3, 16}, {5, 18}, {8.5, 14}});
        line(painter, g, 12, 7, 21, 7);
        line(painter, g, 12, 16, 21, 16);
        break;
    case TaskGlyph::Inbox:
        polyline(painter, g, {{3, 13}, {7.5, 13}, {9, 16}, {15, 16}, {16.5, 13}, {21, 13}});
        painter.drawRoundedRect(g.r(3, 4, 18, 16), g.u(2.5), g.u(2.5));
        break;
    case TaskGlyph::Delete:
        line(painter, g, 4, 6.5, 20, 6.5);
        polyline(painter, g, {{9, 6.5}, {9, 3.5}, {15, 3.5}, {15, 6.5}});
        polyline(painter, g, {{6, 6.5}, {7, 20.5}, {17, 20.5}, {18, 6.5}});
        line(painter, g, 10, 10.5, 10, 16.5);
        line(painter, g, 14, 10.5, 14, 16.5);
        break;
    case TaskGlyph::Check:
        polyline(painter, g, {{5, 12.5}, {10, 17.5}, {19.5, 7}});
        break;
    case TaskGlyph::Sun:
        painter.drawEllipse(g.r(8, 8, 8, 8));
        for (int i = 0; i < 8; ++i) {
            // Eight rays, 45 degrees apart, from radius 6.5 to 9 around a disc of radius 4. For i
            // = 0 the ray runs from (18.5, 12) to (21, 12).
            const double a = i * M_PI / 4;
            line(painter, g, 12 + 6.5 * std::cos(a), 12 + 6.5 * std::sin(a), 12 + 9 * std::cos(a), 12 + 9 * std::sin(a));
        }
        break;
    case TaskGlyph::Weekend:
        painter.drawRoundedRect(g.r(3, 10, 18, 7), g.u(2), g.u(2));
        polyline(painter, g, {{6, 10}, {6, 6}, {18, 6}, {18, 10}});
        line(painter, g, 5, 17, 5, 20);
        line(painter, g, 19, 17, 19, 20);
        break;
    case TaskGlyph::FastForward:
        // Each triangle repeats its first point to close itself.
        polyline(painter, g, {{4, 6}, {11, 12}, {4, 18}, {4, 6}});
        polyline(painter, g, {{12, 6}, {19, 12}, {12, 18}, {12, 6}});
        break;
    case TaskGlyph::Block:
        painter.drawEllipse(g.r(3, 3, 18, 18));
        line(painter, g, 6, 18, 18, 6);
        break;
    case TaskGlyph::Add:
        line(painter, g, 12, 5, 12, 19);
        line(painter, g, 5, 12, 19, 12);
        break;
    case TaskGlyph::PersonAdd:
        painter.drawEllipse(g.r(5, 4, 7, 7));
        polyline(painter, g, {{2.5, 20}, {3.5, 16}, {8.5, 14}, {13.5, 16}, {14.5, 20}});
        line(painter, g, 19, 8, 19, 14);
        line(painter, g, 16, 11, 22, 11);
        break;
    case TaskGlyph::Copy:
        painter.drawRoundedRect(g.r(8, 8, 12, 13), g.u(2), g.u(2));
        // Nothing is filled, so the front sheet can't cover the back one: the back outline stops
        // short where the front sheet would hide it.
        polyline(painter, g, {{5, 16}, {4, 16}, {4, 3}, {16, 3}, {16, 5}});
        break;
    case TaskGlyph::Link:
        // The radius is half the height of 7, which makes the ends round. The links overlap by one
        // unit, from 11.5 to 12.5.
        painter.drawRoundedRect(g.r(2.5, 8.5, 10, 7), g.u(3.5), g.u(3.5));
        painter.drawRoundedRect(g.r(11.5, 8.5, 10, 7), g.u(3.5), g.u(3.5));
        break;
    case TaskGlyph::Archive:
    case TaskGlyph::Unarchive:
        painter.drawRect(g.r(3, 4, 18, 5));
        polyline(painter, g, {{4.5, 9}, {4.5, 20}, {19.5, 20}, {19.5, 9}});
        if (glyph == TaskGlyph::Archive)
            line(painter, g, 10, 13, 14, 13);
        else
            polyline(painter, g, {{9.5, 15}, {12, 12.5}, {14.5, 15}});
        break;
    case TaskGlyph::Folder:
        polyline(painter, g, {{3, 19}, {3, 5}, {9, 5}, {11, 7.5}, {21, 7.5}, {21, 19}, {3, 19}});
        polyline(painter, g, {{11, 13}, {16, 13}});
        polyline(painter, g, {{14, 10.5}, {16.5, 13}, {14, 15.5}});
        break;
    case TaskGlyph::ChevronLeft:
        polyline(painter, g, {{15, 5}, {8, 12}, {15, 19}});
        break;
    case TaskGlyph::ChevronRight:
        polyline(painter, g, {{9, 5}, {16, 12}, {9, 19}});
        break;
    case TaskGlyph::ChevronDown:
        polyline(painter, g, {{5, 9}, {12, 16}, {19, 9}});
        break;
    case TaskGlyph::ChevronUp:
        polyline(painter, g, {{5, 15}, {12, 8}, {19, 15}});
        break;
    case TaskGlyph::Tune:
        line(painter, g, 3, 7, 21, 7);
        line(painter, g, 3, 17, 21, 17);
        // Filled from here on, so the knobs hide the lines they sit on. Their centres, (15, 7) and
        // (8, 17), lie on those lines.
        painter.setBrush(color);
        painter.drawEllipse(g.r(13, 5, 4, 4));
        painter.drawEllipse(g.r(6, 15, 4, 4));
        break;
    case TaskGlyph::Sweep:
        line(painter, g, 15, 3, 11, 12);
        painter.drawRoundedRect(g.r(5, 12, 12, 4), g.u(1), g.u(1));
        polyline(painter, g, {{6, 16}, {5, 21}});
        polyline(painter, g, {{11, 16}, {11, 21}});
        polyline(painter, g, {{16, 16}, {17, 21}});
        break;
    case TaskGlyph::SubtaskArrow:
        polyline(painter, g, {{6, 4}, {6, 14}, {18, 14}});
        polyline(painter, g, {{14, 10}, {18, 14}, {14, 18}});
        break;
    }
    // Each case must break rather than return, or the save() above stays unmatched.
    painter.restore();
}

} // namespace korvane
