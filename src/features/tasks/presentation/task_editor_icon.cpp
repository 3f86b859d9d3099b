/*
 * Paints the editor's icons along one of two routes. An icon with a shell counterpart is handed to
 * the shell's painter; the others are stroked here on a 24 by 24 grid that is scaled to the
 * requested box. The pixmap-based icon and the widget both go through the same paint function, so
 * an icon has the same shape in a button and on its own.
 */
#include "features/tasks/presentation/task_editor_icon.h"

#include "features/shell/presentation/shell_icon.h"
#include "shared/widgets/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace korvane {

namespace {

// An empty result sends the icon to drawOwn. Both switches have a default, so a new enum value
// given a case in neither compiles and paints nothing.
std::optional<ShellIconKind> shellKindOf(EditorIcon icon)
{
    switch (icon) {
    case EditorIcon::Tag:
        return ShellIconKind::Tag;
    case EditorIcon::Inbox:
        return ShellIconKind::Inbox;
    case EditorIcon::Person:
        return ShellIconKind::Person;
    case EditorIcon::MoreHorizontal:
        return ShellIconKind::More;
    case EditorIcon::Close:
        return ShellIconKind::Close;
    case EditorIcon::Plus:
        return ShellIconKind::Add;
    case EditorIcon::Check:
        return ShellIconKind::Check;
    case EditorIcon::Edit:
        return ShellIconKind::Edit;
    case EditorIcon::Delete:
        return ShellIconKind::Delete;
    case EditorIcon::Copy:
        return ShellIconKind::Copy;
    case EditorIcon::Link:
        return ShellIconKind::Link;
    case EditorIcon::Archive:
        return ShellIconKind::Archive;
    case EditorIcon::Alarm:
        return ShellIconKind::Bell;
    default:
        return std::nullopt;
    }
}

void line(QPainter& p, qreal x1, qreal y1, qreal x2, qreal y2)
{
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void calendarFrame(QPainter& p)
{
    p.drawRoundedRect(QRectF(4, 5.5, 16, 14.5), 2.5, 2.5);
    line(p, 4, 10, 20, 10);
    line(p, 8.5, 3.5, 8.5, 7);
    line(p, 15.5, 3.5, 15.5, 7);
}

// Translating before scaling puts a point at offset + scale * point: with 0.55 and 5.2 the pole's
// foot (6, 21) lands at (8.5, 16.75). The pen shrinks too, from 1.8 to about 1 unit, and save and
// restore keep both changes from the caller.
void flag(QPainter& p, qreal scale, QPointF offset)
{
    p.save();
    p.translate(offset);
    p.scale(scale, scale);
    line(p, 6, 21, 6, 4);
    QPainterPath cloth;
    cloth.moveTo(6, 4.5);
    cloth.lineTo(18, 4.5);
    cloth.lineTo(15, 9);
    cloth.lineTo(18, 13.5);
    cloth.lineTo(6, 13.5);
    p.drawPath(cloth);
    p.restore();
}

void drawOwn(QPainter& p, EditorIcon icon)
{
    switch (icon) {
    case EditorIcon::Calendar:
        calendarFrame(p);
        break;
    case EditorIcon::CalendarRepeat:
        calendarFrame(p);
        // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock. Starting
        // at 30 and spanning 270 leaves a quarter open at the lower right; the short stroke after
        // it meets the arc's start near (14.6, 13.5) as the arrow tip.
        p.drawArc(QRectF(9, 12, 6, 6), 30 * 16, 270 * 16);
        line(p, 14.5, 11.5, 14.8, 13.6);
        break;
    case EditorIcon::Flag:
        flag(p, 1, {0, 0});
        break;
    case EditorIcon::FlagCircle:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        flag(p, 0.55, {5.2, 5.2});
        break;
    case EditorIcon::Repeat: {
        QPainterPath top;
        top.moveTo(5, 11);
        top.lineTo(5, 9);
        top.quadTo(5, 7, 7, 7);
        top.lineTo(18, 7);
        p.drawPath(top);
        line(p, 15.5, 4.5, 18, 7);
        line(p, 15.5, 9.5, 18, 7);
        QPainterPath bottom;
        bottom.moveTo(19, 13);
        bottom.lineTo(19, 15);
        bottom.quadTo(19, 17, 17, 17);
        bottom.lineTo(6, 17);
        p.drawPath(bottom);
        line(p, 8.5, 14.5, 6, 17);
        line(p, 8.5, 19.5, 6, 17);
        break;
    }
    case EditorIcon::PersonOff:
        p.drawEllipse(QRectF(8.5, 4, 7, 7));
        // A span of 180 degrees draws just the upper half of the ellipse, so the shoulders end at
        // y = 19 although the rectangle reaches down to 25, past the grid.
        p.drawArc(QRectF(5, 13, 14, 12), 0, 180 * 16);
        line(p, 4, 4, 20, 20);
        break;
    case EditorIcon::PersonAdd:
        p.drawEllipse(QRectF(5.5, 4, 7, 7));
        p.drawArc(QRectF(2, 13, 14, 12), 0, 180 * 16);
        line(p, 19, 7, 19, 13);
        line(p, 16, 10, 22, 10);
        break;
    case EditorIcon::MoreVertical:
        // There is no brush, yet the dots look solid: the 1.8 pen reaches 0.9 inwards from a
        // radius of 0.9, which closes the centre and gives an outer radius of 1.8.
        for (const qreal y : {6.0, 12.0, 18.0})
            p.drawEllipse(QPointF(12, y), 0.9, 0.9);
        break;
    case EditorIcon::Chat: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(3, 4, 14, 10), 3, 3);
        p.drawPath(bubble);
        line(p, 6, 14, 5, 17.5);
        line(p, 5, 17.5, 9, 14);
        // The rear bubble is left as an open path, because its missing side is where the front
        // bubble covers it.
        QPainterPath second;
        second.moveTo(19.5, 8.5);
        second.quadTo(21, 9, 21, 11);
        second.lineTo(21, 15);
        second.quadTo(21, 17, 19, 17);
        second.lineTo(19, 20);
        second.lineTo(15.5, 17);
        second.lineTo(11, 17);
        p.drawPath(second);
        break;
    }
    case EditorIcon::Checklist:
        line(p, 4, 7, 6, 9);
        line(p, 6, 9, 9, 5);
        line(p, 4, 15, 6, 17);
        line(p, 6, 17, 9, 13);
        line(p, 12, 7.5, 20, 7.5);
        line(p, 12, 15.5, 20, 15.5);
        break;
    case EditorIcon::Send: {
        QPainterPath plane;
        plane.moveTo(3.5, 4.5);
        plane.lineTo(21, 12);
        plane.lineTo(3.5, 19.5);
        plane.lineTo(6, 12);
        plane.closeSubpath();
        p.drawPath(plane);
        line(p, 6, 12, 12, 12);
        break;
    }
    case EditorIcon::Merge:
        line(p, 7, 3.5, 7, 20.5);
        p.drawArc(QRectF(7, 3.5, 10, 12), 180 * 16, 90 * 16);
        line(p, 17, 9.5, 17, 20.5);
        line(p, 14, 17.5, 17, 20.5);
        line(p, 20, 17.5, 17, 20.5);
        break;
    case EditorIcon::Help:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        // The negative start begins the hook at the lower right; 240 degrees counter-clockwise
        // carry it over the top to the left end at (9, 10).
        p.drawArc(QRectF(9, 7, 6, 6), -60 * 16, 240 * 16);
        line(p, 12, 13, 12, 14.5);
        p.drawEllipse(QPointF(12, 17), 0.5, 0.5);
        break;
    case EditorIcon::Sun:
        p.drawEllipse(QRectF(8, 8, 8, 8));
        // Each ray is the same upright stroke, 7 to 9.5 units from the centre, turned by a
        // multiple of 45 degrees. Restoring inside the loop stops the translations and rotations
        // from adding up.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(12, 12);
            p.rotate(45 * i);
            line(p, 0, -7, 0, -9.5);
            p.restore();
        }
        break;
    case EditorIcon::Weekend:
        p.drawRoundedRect(QRectF(4, 9, 16, 7), 2, 2);
        line(p, 6, 16, 6, 19);
        line(p, 18, 16, 18, 19);
        p.drawRoundedRect(QRectF(6.5, 5, 11, 4), 1.5, 1.5);
        break;
    case EditorIcon::NextWeek:
        p.drawRoundedRect(QRectF(4, 7, 16, 13), 2, 2);
        p.drawRoundedRect(QRectF(9, 4, 6, 3), 1, 1);
        line(p, 10, 11, 13, 13.5);
        line(p, 13, 13.5, 10, 16);
        break;
    case EditorIcon::Block:
        p.drawEllipse(QRectF(3.5, 3.5, 17, 17));
        line(p, 6.5, 6.5, 17.5, 17.5);
        break;
    case EditorIcon::Timer:
        p.drawEllipse(QRectF(4.5, 6, 15, 15));
        line(p, 12, 13.5, 12, 9.5);
        line(p, 10, 3, 14, 3);
        break;
    case EditorIcon::Hourglass:
        line(p, 6.5, 3.5, 17.5, 3.5);
        line(p, 6.5, 20.5, 17.5, 20.5);
        {
            QPainterPath glass;
            // Each curve runs from a top corner to the opposite bottom corner, so the two cross at
            // x = 12 and form the waist.
            glass.moveTo(7.5, 3.5);
            glass.cubicTo(7.5, 9, 16.5, 9, 16.5, 20.5);
            glass.moveTo(16.5, 3.5);
            glass.cubicTo(16.5, 9, 7.5, 9, 7.5, 20.5);
            p.drawPath(glass);
        }
        break;
    case EditorIcon::Moon: {
        QPainterPath moon;
        moon.moveTo(15, 3.5);
        // Unlike drawArc, arcTo takes whole degrees, so there is no factor of 16 here. The arc
        // sweeps from 70 to 320 degrees, and the curve after it returns to the starting point as
        // the inner edge.
        moon.arcTo(QRectF(3.5, 3.5, 17, 17), 70, 250);
        moon.cubicTo(15, 19, 9, 13, 15, 3.5);
        p.drawPath(moon);
        break;
    }
    case EditorIcon::Work:
        p.drawRoundedRect(QRectF(3.5, 7.5, 17, 12), 2, 2);
        p.drawRoundedRect(QRectF(9, 4, 6, 3.5), 1, 1);
        line(p, 3.5, 12.5, 20.5, 12.5);
        break;
    default:
        break;
    }
}

} // namespace

// The shell route gets the box unchanged and returns before any painter state is touched. On the
// other route the grid is moved to the box's corner and then scaled, so an 18 pixel box gives a
// factor of 0.75 and a 1.35 pixel stroke; a box that is not square stretches the icon.
void paintEditorIcon(QPainter& painter, EditorIcon icon, const QRectF& box, const QColor& colour)
{
    if (const auto shell = shellKindOf(icon)) {
        paintShellIcon(painter, *shell, box, colour);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    QPen pen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    drawOwn(painter, icon);
    painter.restore();
}

// The pixmap has twice the pixels at a device ratio of 2, so size 18 means 36 by 36 pixels still
// addressed as 18 by 18. The ratio has to be set before the painter opens, and the fill is needed
// because a new pixmap's content is undefined. The colour is baked in, so a theme change needs a
// new icon.
QIcon editorIcon(EditorIcon icon, const QColor& colour, int size)
{
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintEditorIcon(painter, icon, QRectF(0, 0, size, size), colour);
    painter.end();
    return QIcon(pixmap);
}

EditorIconView::EditorIconView(EditorIcon icon, int size, AppColorToken token, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_token(token)
{
    setFixedSize(size, size);
    // Clicks pass through to the widget underneath, so an icon placed on a button or row does not
    // swallow them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

EditorIconView::EditorIconView(EditorIcon icon, int size, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_fixed(colour)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EditorIconView::setIcon(EditorIcon icon)
{
    m_icon = icon;
    update();
}

void EditorIconView::setToken(AppColorToken token)
{
    m_token = token;
    update();
}

// The token has to be cleared, since colour() prefers it and would otherwise ignore the fixed
// colour.
void EditorIconView::setColour(const QColor& colour)
{
    m_token.reset();
    m_fixed = colour;
    update();
}

// The token is looked up at each call rather than stored as a colour, so the next repaint uses the
// current theme.
QColor EditorIconView::colour() const
{
    return m_token ? AppColors::color(*m_token) : m_fixed;
}

void EditorIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintEditorIcon(painter, m_icon, QRectF(rect()), colour());
}

} // namespace korvane
