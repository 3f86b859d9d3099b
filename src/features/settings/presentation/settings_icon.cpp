/*
 * Draws the settings icons as vector strokes and offers a small widget that shows one of them. All
 * shapes are laid out on a 24 x 24 grid with y pointing down. paintSettingsIcon maps that grid
 * onto the target box and sets pen and brush, then paintPath picks the shape for the icon. The
 * helpers rely on this setup, so they must not be called on an unprepared painter.
 * SettingsIconView holds the icon and its colour and goes through the same function when it
 * paints.
 */
#include "features/settings/presentation/settings_icon.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace korvane {

namespace {

void line(QPainter& p, qreal x1, qreal y1, qreal x2, qreal y2)
{
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// A filled disc without outline, so `r` is its real radius. The save and restore bring back the
// caller's pen; without them, lines drawn after a dot would vanish.
void dot(QPainter& p, qreal x, qreal y, qreal r, const QColor& color)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(x, y), r, r);
    p.restore();
}

// The path covers only the sides and the dome and stays open at the bottom, where the wider rim
// line closes it.
void bellBody(QPainter& p)
{
    QPainterPath bell;
    bell.moveTo(6, 16.5);
    bell.lineTo(6, 11);
    bell.cubicTo(6, 7.4, 8.6, 5, 12, 5);
    bell.cubicTo(15.4, 5, 18, 7.4, 18, 11);
    bell.lineTo(18, 16.5);
    p.drawPath(bell);
    line(p, 4.5, 16.8, 19.5, 16.8);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
    // Starting at 180 and sweeping 180 degrees gives the lower half, the clapper below the rim.
    p.drawArc(QRectF(10, 17.5, 4, 3.5), 180 * 16, 180 * 16);
    line(p, 12, 3.2, 12, 5);
}

// The hands scale with the radius, so one drawing serves every clock size. At radius 8.5 the
// upright hand is about 4.7 units long.
void clockFace(QPainter& p, const QPointF& centre, qreal radius)
{
    p.drawEllipse(centre, radius, radius);
    line(p, centre.x(), centre.y() - radius * 0.55, centre.x(), centre.y());
    line(p, centre.x(), centre.y(), centre.x() + radius * 0.45, centre.y() + radius * 0.3);
}

// `at` is in grid units because the translation comes before the scaling. The stroke shrinks too:
// at scale 0.5 the 1.8 pen draws 0.9 wide, and with `at` (6.5, 6.5) the pole runs from (9, 8.25)
// to (9, 17). The cloth is left open on the side where the pole closes it.
void flagShape(QPainter& p, qreal scale, const QPointF& at)
{
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    line(p, 5, 3.5, 5, 21);
    QPainterPath cloth;
    cloth.moveTo(5, 4.5);
    cloth.lineTo(18.5, 4.5);
    cloth.lineTo(15.5, 9);
    cloth.lineTo(18.5, 13.5);
    cloth.lineTo(5, 13.5);
    p.drawPath(cloth);
    p.restore();
}

void circleSign(QPainter& p, bool plus)
{
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    line(p, 8, 12, 16, 12);
    if (plus)
        line(p, 12, 8, 12, 16);
}

// Expects the pen, an empty brush and the 24-unit grid to be set already. `color` serves only the
// filled parts, since strokes take theirs from the pen. A value without a case paints nothing.
void paintPath(QPainter& p, SettingsIcon icon, const QColor& color)
{
    switch (icon) {
    case SettingsIcon::Person:
        p.drawEllipse(QPointF(12, 8), 3.8, 3.8);
        // The upper half of an ellipse: shoulders that peak at y = 14 and end at y = 20.
        p.drawArc(QRectF(4.5, 14, 15, 12), 0, 180 * 16);
        break;
    case SettingsIcon::Brightness: {
        p.drawEllipse(QPointF(12, 12), 4, 4);
        // Eight rays, 45 degrees apart, run from radius 6.5 to 8.8. For i = 2 that is a line from
        // (12, 18.5) to (12, 20.8), straight down.
        for (int i = 0; i < 8; ++i) {
            const double angle = i * M_PI / 4;
            line(p, 12 + 6.5 * std::cos(angle), 12 + 6.5 * std::sin(angle), 12 + 8.8 * std::cos(angle),
                 12 + 8.8 * std::sin(angle));
        }
        break;
    }
    case SettingsIcon::Sync:
        // The arcs cover 30 to 180 and 210 to 360 degrees, leaving two 30-degree gaps. The short
        // lines below form arrowheads at the 30 and 210 degree ends.
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 30 * 16, 150 * 16);
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 210 * 16, 150 * 16);
        line(p, 18.5, 8.2, 18.6, 4.6);
        line(p, 18.5, 8.2, 15, 8.2);
        line(p, 5.5, 15.8, 5.4, 19.4);
        line(p, 5.5, 15.8, 9, 15.8);
        break;
    case SettingsIcon::Bell:
        bellBody(p);
        break;
    case SettingsIcon::BellActive:
        bellBody(p);
        // The two arcs mirror each other about x = 12, so a change to one needs the matching
        // change in the other.
        p.drawArc(QRectF(1.5, 4, 6, 9), 100 * 16, 70 * 16);
        p.drawArc(QRectF(16.5, 4, 6, 9), 10 * 16, 70 * 16);
        break;
    case SettingsIcon::BellOff:
        bellBody(p);
        line(p, 4, 4, 20, 20);
        break;
    case SettingsIcon::BellImportant:
        bellBody(p);
        line(p, 12, 8.5, 12, 12.5);
        dot(p, 12, 14.6, 1.1, color);
        break;
    case SettingsIcon::Keyboard:
        p.drawRoundedRect(QRectF(2.5, 6, 19, 12), 2, 2);
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 5; ++col)
                dot(p, 6 + col * 3, 9.5 + row * 3, 0.9, color);
        }
        line(p, 8, 15.2, 16, 15.2);
        break;
    case SettingsIcon::Sliders:
        line(p, 4, 7, 20, 7);
        line(p, 4, 12, 20, 12);
        line(p, 4, 17, 20, 17);
        // The brush may stay set, because nothing else is drawn in this case and paintSettingsIcon
        // restores the painter. The pen still outlines the knobs, which makes them 2.9 units in
        // radius rather than 2.
        p.setBrush(color);
        p.drawEllipse(QPointF(15, 7), 2, 2);
        p.drawEllipse(QPointF(8, 12), 2, 2);
        p.drawEllipse(QPointF(13, 17), 2, 2);
        break;
    case SettingsIcon::AddTask:
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 3, 3);
        line(p, 12, 8, 12, 16);
        line(p, 8, 12, 16, 12);
        break;
    case SettingsIcon::Archive:
        p.drawRoundedRect(QRectF(3.5, 4.5, 17, 4.5), 1.2, 1.2);
        p.drawRoundedRect(QRectF(5, 9, 14, 10.5), 1.5, 1.5);
        line(p, 10, 12.5, 14, 12.5);
        break;
    case SettingsIcon::Info:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        line(p, 12, 11, 12, 16.5);
        dot(p, 12, 7.9, 1.1, color);
        break;
    case SettingsIcon::ChevronRight:
        line(p, 9.5, 6.5, 15, 12);
        line(p, 15, 12, 9.5, 17.5);
        break;
    case SettingsIcon::ChevronDown:
        line(p, 6.5, 9.5, 12, 15);
        line(p, 12, 15, 17.5, 9.5);
        break;
    case SettingsIcon::ArrowBack:
        line(p, 19, 12, 5.5, 12);
        line(p, 11, 6.5, 5.5, 12);
        line(p, 5.5, 12, 11, 17.5);
        break;
    case SettingsIcon::Palette: {
        // The outline ends at its starting point (12, 3.5), so it needs no closeSubpath. The
        // curves between (12, 20.5) and (16.5, 15.5) cut the notch at the lower right.
        QPainterPath palette;
        palette.moveTo(12, 3.5);
        palette.cubicTo(7, 3.5, 3.5, 7.3, 3.5, 12);
        palette.cubicTo(3.5, 16.7, 7.3, 20.5, 12, 20.5);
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
        break;
    }
    case SettingsIcon::Picker:
        line(p, 5, 19, 13.5, 10.5);
        line(p, 11.5, 8.5, 15.5, 12.5);
        p.save();
        // The capsule is described upright around the origin, then turned 45 degrees clockwise and
        // moved, which lines it up with the slanted shaft.
        p.translate(16.2, 7.8);
        p.rotate(45);
        p.drawRoundedRect(QRectF(-2.2, -4.5, 4.4, 9), 2, 2);
        p.restore();
        break;
    case SettingsIcon::Check:
        line(p, 5, 12.5, 10, 17.5);
        line(p, 10, 17.5, 19.5, 7);
        break;
    case SettingsIcon::PauseCircle:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        line(p, 10, 9, 10, 15);
        line(p, 14, 9, 14, 15);
        break;
    case SettingsIcon::Week:
    case SettingsIcon::CalendarDay:
        p.drawRoundedRect(QRectF(3.5, 5.5, 17, 15), 2.5, 2.5);
        line(p, 3.5, 10, 20.5, 10);
        line(p, 8, 3.5, 8, 7);
        line(p, 16, 3.5, 16, 7);
        // Both calendar icons share the frame, and only the content differs: four dots at x = 7,
        // 10.3, 13.6 and 16.9, or one filled square.
        if (icon == SettingsIcon::Week) {
            for (int col = 0; col < 4; ++col)
                dot(p, 7 + col * 3.3, 14.5, 0.9, color);
        } else {
            p.save();
            p.setBrush(color);
            p.drawRoundedRect(QRectF(7.5, 13, 3.5, 3.5), 0.6, 0.6);
            p.restore();
        }
        break;
    case SettingsIcon::Flag:
        flagShape(p, 1, QPointF(0, 0));
        break;
    case SettingsIcon::FlagCircle:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        flagShape(p, 0.5, QPointF(6.5, 6.5));
        break;
    case SettingsIcon::Alarm:
    case SettingsIcon::AlarmOff:
        clockFace(p, QPointF(12, 13), 7.2);
        line(p, 3.5, 6.5, 6.5, 3.8);
        line(p, 20.5, 6.5, 17.5, 3.8);
        // The crossed-out variant is the same clock with a slash on top.
        if (icon == SettingsIcon::AlarmOff)
            line(p, 4, 4.5, 20, 21);
        break;
    case SettingsIcon::Inbox: {
        QPainterPath tray;
        tray.moveTo(3.5, 13);
        tray.lineTo(6.5, 5);
        tray.lineTo(17.5, 5);
        tray.lineTo(20.5, 13);
        tray.lineTo(20.5, 19);
        tray.lineTo(3.5, 19);
        tray.closeSubpath();
        p.drawPath(tray);
        QPainterPath slot;
        // The slot starts and ends on the tray's side corners at y = 13 and dips to 15.5 between
        // them.
        slot.moveTo(3.5, 13);
        slot.lineTo(8.5, 13);
        slot.lineTo(9.8, 15.5);
        slot.lineTo(14.2, 15.5);
        slot.lineTo(15.5, 13);
        slot.lineTo(20.5, 13);
        p.drawPath(slot);
        break;
    }
    case SettingsIcon::CheckCircle:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        line(p, 8, 12.3, 11, 15.2);
        line(p, 11, 15.2, 16.3, 9.3);
        break;
    case SettingsIcon::People:
        p.drawEllipse(QPointF(9, 8.5), 3.2, 3.2);
        p.drawArc(QRectF(2.5, 14, 13, 10), 0, 180 * 16);
        // The second person is drawn only in part, a right half for the head and a right quarter
        // for the shoulder, so it seems to stand behind the first.
        p.drawArc(QRectF(13.2, 5.2, 5.6, 6.6), -90 * 16, 180 * 16);
        p.drawArc(QRectF(14, 14, 8, 10), 0, 90 * 16);
        break;
    case SettingsIcon::Clock:
        clockFace(p, QPointF(12, 12), 8.5);
        break;
    case SettingsIcon::AutoDelete:
        p.drawRoundedRect(QRectF(5, 7, 10, 13), 1.5, 1.5);
        line(p, 3.5, 7, 16.5, 7);
        line(p, 8, 4.5, 12, 4.5);
        p.save();
        p.setBrush(Qt::NoBrush);
        clockFace(p, QPointF(17.5, 16.5), 4.2);
        p.restore();
        break;
    case SettingsIcon::Update:
        // The arc runs from 60 to 330 degrees and leaves a quarter open on the right.
        p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 270 * 16);
        line(p, 16.2, 3.5, 16.2, 7.2);
        line(p, 16.2, 7.2, 19.8, 7.2);
        line(p, 12, 8, 12, 12.5);
        line(p, 12, 12.5, 15, 14.5);
        break;
    case SettingsIcon::Restore:
        // Starts at the bottom and sweeps 300 degrees counter-clockwise, leaving a gap of 60
        // degrees at the lower left.
        p.drawArc(QRectF(4, 4, 16, 16), -90 * 16, 300 * 16);
        line(p, 4.3, 6.8, 4.8, 10.8);
        line(p, 4.8, 10.8, 8.6, 9.8);
        line(p, 12, 8, 12, 12);
        line(p, 12, 12, 14.8, 13.8);
        break;
    case SettingsIcon::Pencil: {
        QPainterPath pencil;
        pencil.moveTo(4.5, 19.5);
        pencil.lineTo(5.5, 15);
        pencil.lineTo(15.5, 5);
        pencil.lineTo(19, 8.5);
        pencil.lineTo(9, 18.5);
        pencil.closeSubpath();
        p.drawPath(pencil);
        line(p, 13.5, 7, 17, 10.5);
        break;
    }
    case SettingsIcon::MinusCircle:
        circleSign(p, false);
        break;
    case SettingsIcon::PlusCircle:
        circleSign(p, true);
        break;
    case SettingsIcon::DragHandle:
        line(p, 5, 9, 19, 9);
        line(p, 5, 15, 19, 15);
        break;
    case SettingsIcon::BatteryAlert:
        p.drawRoundedRect(QRectF(7, 4.5, 10, 16.5), 1.8, 1.8);
        line(p, 10, 3, 14, 3);
        line(p, 12, 8.5, 12, 13.5);
        dot(p, 12, 16.5, 1.1, color);
        break;
    }
}

} // namespace

// Moving before scaling puts the grid's origin at the box corner. A 48 x 48 box doubles
// everything, so the 1.8 stroke becomes 3.6 wide; a box that is not square stretches the icon. The
// caller's painter state is restored at the end.
void paintSettingsIcon(QPainter& painter, SettingsIcon icon, const QRectF& box, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    paintPath(painter, icon, color);
    painter.restore();
}

SettingsIconView::SettingsIconView(SettingsIcon icon, int size, AppColorToken tone, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_tone(tone)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Leaves m_tone empty, which is how color() knows to use the fixed colour.
SettingsIconView::SettingsIconView(SettingsIcon icon, int size, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_fixed(color)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SettingsIconView::setIcon(SettingsIcon icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    update();
}

// Also works on a view created with a fixed colour: from then on the tone takes precedence.
void SettingsIconView::setTone(AppColorToken tone)
{
    m_tone = tone;
    update();
}

// Looked up at each paint instead of being stored, so a tone is resolved afresh whenever the view
// repaints.
QColor SettingsIconView::color() const
{
    return m_tone ? AppColors::color(*m_tone) : m_fixed;
}

void SettingsIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSettingsIcon(painter, m_icon, QRectF(rect()), color());
}

} // namespace korvane
