/*
 * Draws the shell's icons from hand-placed strokes and borrows the shared kit's drawing where the
 * kit has one. A paint call first looks for a kit icon; a hit ends the call, except for two
 * calendar kinds that get a mark on top. The rest is drawn in 24 by 24 coordinates stretched over
 * the target box, so the numbers do not depend on the size on screen. The QIcon variant runs the
 * same painting into a pixmap.
 */
#include "features/shell/presentation/shell_icon.h"

#include "shared/widgets/app_icon.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPainterPath>

namespace korvane {

namespace {

// Icons are drawn on a 24-unit grid inside `box`.
class Grid24
{
public:
    // Maps (0, 0) to (24, 24) onto the box: with an 18 px box one unit is 0.75 px, and a box that
    // is not square stretches the icon. The painter stays changed until the destructor, so it has
    // to outlive this object.
    Grid24(QPainter& painter, const QRectF& box)
        : m_painter(painter)
    {
        m_painter.save();
        m_painter.translate(box.topLeft());
        m_painter.scale(box.width() / 24.0, box.height() / 24.0);
    }
    ~Grid24() { m_painter.restore(); }

private:
    QPainter& m_painter;
};

void line(QPainter& p, qreal x1, qreal y1, qreal x2, qreal y2)
{
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// The kit draws the icons it has; the shell adds its own on top or beside.
AppIcon kitIconOf(ShellIconKind kind)
{
    // None means that the shell draws the kind alone. Both calendar kinds share one frame, which
    // paintShellIcon then completes.
    switch (kind) {
    case ShellIconKind::Inbox:
        return AppIcon::Inbox;
    case ShellIconKind::CalendarDay:
    case ShellIconKind::EventNote:
        return AppIcon::Calendar;
    case ShellIconKind::Folder:
        return AppIcon::Folder;
    case ShellIconKind::Search:
        return AppIcon::Search;
    case ShellIconKind::Add:
        return AppIcon::Plus;
    case ShellIconKind::Close:
        return AppIcon::Close;
    case ShellIconKind::Check:
        return AppIcon::Check;
    default:
        return AppIcon::None;
    }
}

} // namespace

void paintShellIcon(QPainter& painter, ShellIconKind kind, const QRectF& box, const QColor& color)
{
    if (const AppIcon kit = kitIconOf(kind); kit != AppIcon::None) {
        paintAppIcon(painter, kit, box, color);
        if (kind != ShellIconKind::CalendarDay && kind != ShellIconKind::EventNote)
            return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    Grid24 grid(painter, box);
    // The pen width is in grid units too and scales with the box: 1.8 becomes 1.35 px in an 18 px
    // box.
    QPen pen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainter& p = painter;
    switch (kind) {
    case ShellIconKind::CalendarDay:
        // The kit's calendar drew the frame; this adds the day.
        p.setBrush(color);
        p.drawRoundedRect(QRectF(8, 13, 3.5, 3.5), 0.6, 0.6);
        break;
    case ShellIconKind::EventNote:
        line(p, 8, 13.5, 16, 13.5);
        line(p, 8, 16.5, 13, 16.5);
        break;
    case ShellIconKind::Person:
        p.drawEllipse(QPointF(12, 8.5), 3.6, 3.6);
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock, so this is
        // the upper half of the ellipse: the shoulders, from (19, 20) over (12, 14) to (5, 20).
        p.drawArc(QRectF(5, 14, 14, 12), 0, 180 * 16);
        break;
    case ShellIconKind::Grid:
        // Two cells of 6.5 with a gap of 3 span 4 to 20, which leaves a margin of 4 on both sides.
        for (const QPointF origin : {QPointF(4, 4), QPointF(13.5, 4), QPointF(4, 13.5), QPointF(13.5, 13.5)})
            p.drawRoundedRect(QRectF(origin, QSizeF(6.5, 6.5)), 1.5, 1.5);
        break;
    case ShellIconKind::CheckCircle:
        // Outlined like the other navigation icons; the kit's is filled.
        p.drawEllipse(QPointF(12, 12), 8.2, 8.2);
        p.drawPolyline(QPolygonF({QPointF(8.3, 12.2), QPointF(11, 14.8), QPointF(15.8, 9.6)}));
        break;
    case ShellIconKind::BarChart:
        line(p, 6, 19, 6, 12);
        line(p, 12, 19, 12, 6);
        line(p, 18, 19, 18, 10);
        line(p, 3.5, 20.5, 20.5, 20.5);
        break;
    case ShellIconKind::Archive:
        p.drawRoundedRect(QRectF(3.5, 4.5, 17, 4.5), 1.2, 1.2);
        p.drawRoundedRect(QRectF(5, 9, 14, 10.5), 1.5, 1.5);
        line(p, 10, 12.5, 14, 12.5);
        break;
    case ShellIconKind::Dashboard:
        p.drawRoundedRect(QRectF(4, 4, 7, 9), 1.5, 1.5);
        p.drawRoundedRect(QRectF(13, 4, 7, 5), 1.5, 1.5);
        p.drawRoundedRect(QRectF(4, 15, 7, 5), 1.5, 1.5);
        line(p, 16.5, 12.5, 16.5, 20);
        line(p, 12.8, 16.2, 20.2, 16.2);
        break;
    case ShellIconKind::Gear: {
        p.drawEllipse(QPointF(12, 12), 3, 3);
        for (int i = 0; i < 8; ++i) {
            // Each tooth is the same upright stroke turned about the centre; save and restore keep
            // the turns from adding up. For i = 2 it points right, from x = 18.2 to 20.6.
            p.save();
            p.translate(12, 12);
            p.rotate(i * 45.0);
            line(p, 0, -6.2, 0, -8.6);
            p.restore();
        }
        p.drawEllipse(QPointF(12, 12), 6.2, 6.2);
        break;
    }
    case ShellIconKind::Dot:
        // Without an outline the dot keeps its radius of 5; the pen would add 0.9 to it.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 12), 5, 5);
        break;
    case ShellIconKind::Tag: {
        QPainterPath tag;
        tag.moveTo(4, 4.5);
        tag.lineTo(11.5, 4.5);
        tag.lineTo(20, 13);
        tag.lineTo(13, 20);
        tag.lineTo(4, 11.5);
        tag.closeSubpath();
        p.drawPath(tag);
        p.setBrush(color);
        p.drawEllipse(QPointF(8.3, 8.8), 1.2, 1.2);
        break;
    }
    case ShellIconKind::Menu:
        line(p, 4.5, 7, 19.5, 7);
        line(p, 4.5, 12, 19.5, 12);
        line(p, 4.5, 17, 19.5, 17);
        break;
    case ShellIconKind::At:
        p.drawEllipse(QPointF(12, 12), 3.3, 3.3);
        // Clockwise from four o'clock, 300 degrees round to two o'clock, which leaves the right
        // side open for the tail below.
        p.drawArc(QRectF(3.8, 3.8, 16.4, 16.4), -30 * 16, -300 * 16);
        line(p, 15.3, 9.5, 15.3, 13.5);
        p.drawArc(QRectF(15.3, 10.5, 4.9, 5), 180 * 16, 150 * 16);
        break;
    case ShellIconKind::Bell: {
        QPainterPath bell;
        bell.moveTo(6, 17);
        bell.lineTo(6, 11);
        bell.cubicTo(6, 7.2, 8.6, 4.8, 12, 4.8);
        bell.cubicTo(15.4, 4.8, 18, 7.2, 18, 11);
        bell.lineTo(18, 17);
        bell.closeSubpath();
        p.drawPath(bell);
        line(p, 4.5, 17, 19.5, 17);
        p.drawArc(QRectF(10, 17.5, 4, 3.5), 180 * 16, 180 * 16);
        break;
    }
    case ShellIconKind::Copy:
        p.drawRoundedRect(QRectF(8.5, 8.5, 11, 11), 2, 2);
        // The back sheet is an open line that stops short of the front one: nothing gets erased
        // here, so its covered edges must not be drawn at all.
        p.drawPolyline(QPolygonF({QPointF(5, 15.5), QPointF(4.5, 15.5), QPointF(4.5, 4.5), QPointF(15.5, 4.5),
                                  QPointF(15.5, 5)}));
        break;
    case ShellIconKind::Delete:
        line(p, 4.5, 7, 19.5, 7);
        p.drawPolyline(QPolygonF({QPointF(9.5, 7), QPointF(9.5, 4.5), QPointF(14.5, 4.5), QPointF(14.5, 7)}));
        p.drawPolyline(QPolygonF({QPointF(6.5, 7), QPointF(7.5, 19.5), QPointF(16.5, 19.5), QPointF(17.5, 7)}));
        break;
    case ShellIconKind::Star:
    case ShellIconKind::StarFilled: {
        QPolygonF star;
        // Ten corners alternate between radius 8.5 and 3.8 in steps of 36 degrees, starting
        // straight up: i = 0 gives (12, 4.1), i = 1 about (14.2, 9.5). The centre sits at 12.6
        // because the lower tips reach less far down than the top one reaches up.
        for (int i = 0; i < 10; ++i) {
            const qreal radius = i % 2 == 0 ? 8.5 : 3.8;
            const qreal angle = (-90.0 + i * 36.0) * M_PI / 180.0;
            star << QPointF(12 + radius * std::cos(angle), 12.6 + radius * std::sin(angle));
        }
        if (kind == ShellIconKind::StarFilled)
            p.setBrush(color);
        p.drawPolygon(star);
        break;
    }
    case ShellIconKind::Edit:
        p.drawPolygon(QPolygonF({QPointF(5, 19), QPointF(5.8, 15), QPointF(15.5, 5.3), QPointF(18.7, 8.5),
                                 QPointF(9, 18.2)}));
        line(p, 13.5, 7.3, 16.7, 10.5);
        break;
    case ShellIconKind::Link:
        // A corner radius of half the height makes each link a capsule; the two overlap between x
        // = 11 and 13.
        p.drawRoundedRect(QRectF(3.5, 9, 9.5, 6), 3, 3);
        p.drawRoundedRect(QRectF(11, 9, 9.5, 6), 3, 3);
        break;
    case ShellIconKind::ArrowUp:
        p.drawPolyline(QPolygonF({QPointF(7, 14.5), QPointF(12, 9.5), QPointF(17, 14.5)}));
        break;
    case ShellIconKind::ArrowDown:
        p.drawPolyline(QPolygonF({QPointF(7, 9.5), QPointF(12, 14.5), QPointF(17, 9.5)}));
        break;
    case ShellIconKind::More:
        p.setBrush(color);
        for (const qreal x : {5.5, 12.0, 18.5})
            p.drawEllipse(QPointF(x, 12), 1.4, 1.4);
        break;
    default:
        break; // drawn by the kit
    }
    // This undoes the save made by Grid24, and its destructor then undoes the one made above. The
    // pairs balance as long as each case leaves by break; a return from inside the switch would
    // leave the painter one level deep.
    painter.restore();
}

QIcon shellIcon(ShellIconKind kind, const QColor& color, int size)
{
    // Twice the pixels at a device pixel ratio of 2: size 18 gives 36 x 36 real pixels, still
    // painted in 18 x 18 coordinates. The transparent fill is needed because a new pixmap's
    // contents are undefined.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintShellIcon(painter, kind, QRectF(0, 0, size, size), color);
    return QIcon(pixmap);
}

} // namespace korvane
