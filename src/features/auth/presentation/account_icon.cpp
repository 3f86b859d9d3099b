/*
 * Draws the account icons as filled outlines and offers them as a painter call, a QIcon and a
 * small widget. Lines, arcs and shapes laid out in grid units are turned into stroke outlines and
 * united into one QPainterPath per icon. paintAccountIcon builds that path on first use, keeps it
 * in a cache shared by its callers, and passes it on with the target box and colour. The QIcon and
 * the widget both go through that call, so a change to an outline reaches both.
 */
#include "features/auth/presentation/account_icon.h"
#include "shared/widgets/app_icon.h"

#include "shared/widgets/icon_paths.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace korvane {

namespace {

constexpr double kGrid = 24.0;
// In grid units, like the coordinates below, not in pixels.
constexpr double kStroke = 1.8;

QPainterPath stroked(const QPainterPath& path, double width = kStroke)
{
    return icon_paths::stroked(path, width);
}

using icon_paths::circle;
using icon_paths::polyline;
using icon_paths::rounded;

// Angles follow Qt: 0 is at three o'clock and positive values run counter-clockwise. arcMoveTo has
// to come first, because arcTo joins the current point to the start of the arc, which on a new
// path would add a line from (0, 0).
QPainterPath arc(double cx, double cy, double r, double startDegrees, double sweepDegrees)
{
    QPainterPath path;
    const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
    path.arcMoveTo(box, startDegrees);
    path.arcTo(box, startDegrees, sweepDegrees);
    return path;
}

// The rectangle closes the gap under the circles: it spans the centres of the outer two, x 8 to
// 17.6, and ends at y 18.8, where both have their lowest point (14.2 + 4.6 and 14.8 + 4.0). The
// parts are merged before stroking, so their inner edges leave no lines inside the cloud.
QPainterPath cloudOutline()
{
    QPainterPath shape = circle(8, 14.2, 4.6).united(circle(13, 10.8, 5.8)).united(circle(17.6, 14.8, 4.0));
    QPainterPath base;
    base.addRect(8, 14.2, 9.6, 4.6);
    return stroked(shape.united(base).simplified());
}

// A cloud outline with a small mark inside it.
QPainterPath cloudWith(const QPainterPath& mark)
{
    return cloudOutline().united(stroked(mark, 1.6));
}

// A quadratic curve gets only half-way to its control point, so the upper lid peaks at y 7.25,
// midway between 12 and 2.5, and the lower one at 16.75. The iris, y 9 to 15, fits between them.
QPainterPath eye()
{
    QPainterPath lid;
    lid.moveTo(2.5, 12);
    lid.quadTo(12, 2.5, 21.5, 12);
    lid.quadTo(12, 21.5, 2.5, 12);
    return stroked(lid).united(stroked(circle(12, 12, 3)));
}

// The polyline has two sides; closeSubpath adds the third, from the lower left corner back to the
// top. The dot is united as a plain circle, so it is filled rather than drawn as a ring.
QPainterPath warningTriangle()
{
    QPainterPath triangle = polyline({{12, 3.5}, {21, 19.5}, {3, 19.5}});
    triangle.closeSubpath();
    return stroked(triangle).united(stroked(polyline({{12, 9.5}, {12, 13.8}}))).united(circle(12, 16.8, 1.1));
}

QPainterPath outlineOf(AccountIcon icon)
{
    switch (icon) {
    case AccountIcon::Eye:
        return eye();
    case AccountIcon::EyeOff: {
        const QPainterPath slash = polyline({{4, 4}, {20, 20}});
        // A wider slash is cut out before the visible one is added, which leaves a clear gap of
        // (4.4 - 1.8) / 2 = 1.3 units on either side of the line. With the two steps swapped, the
        // cut would remove the line as well.
        return eye().subtracted(stroked(slash, 4.4)).united(stroked(slash));
    }
    case AccountIcon::CloudDone:
        return cloudWith(polyline({{9.6, 14.4}, {11.6, 16.3}, {15.2, 12.6}}));
    case AccountIcon::CloudOff: {
        const QPainterPath slash = polyline({{3.5, 3.5}, {20.5, 20.5}});
        return cloudOutline().subtracted(stroked(slash, 4.4)).united(stroked(slash));
    }
    case AccountIcon::CloudSync:
        return cloudWith(arc(12.6, 14.4, 2.6, 30, 270));
    case AccountIcon::CloudUpload:
        // The arrow head is stroked apart from the shaft, at the 1.6 that cloudWith uses for its
        // mark, so both parts have the same weight.
        return cloudWith(polyline({{12.6, 17.4}, {12.6, 11.6}})).united(stroked(polyline({{10.4, 13.6}, {12.6, 11.4}, {14.8, 13.6}}), 1.6));
    case AccountIcon::CloudQueue:
        // Three segments 0.1 long, stroked 1.6 wide, read as dots. A segment needs some length to
        // give the stroke a direction.
        return cloudWith(polyline({{9.8, 14.8}, {9.9, 14.8}})).united(stroked(polyline({{12.7, 14.8}, {12.8, 14.8}}), 1.6)).united(stroked(polyline({{15.6, 14.8}, {15.7, 14.8}}), 1.6));
    case AccountIcon::SyncProblem: {
        // Two arcs of 140 degrees start 180 degrees apart, covering 100 to 240 and 280 to 60, so a
        // 40 degree gap stays open between them at the top and at the bottom.
        QPainterPath all = stroked(arc(12, 12, 8, 100, 140)).united(stroked(arc(12, 12, 8, 280, 140)));
        all = all.united(stroked(polyline({{3.2, 9.2}, {4.5, 12.4}, {7.4, 10.6}})));
        all = all.united(stroked(polyline({{20.8, 14.8}, {19.5, 11.6}, {16.6, 13.4}})));
        return all.united(stroked(polyline({{12, 8}, {12, 12.6}}))).united(circle(12, 15.6, 1.1));
    }
    case AccountIcon::Refresh:
        return stroked(arc(12, 12, 7.5, 60, 290)).united(stroked(polyline({{16.2, 3.4}, {16.4, 6.4}, {13.4, 7}})));
    case AccountIcon::SystemUpdate:
        return stroked(rounded(6, 2.5, 12, 19, 2.4)).united(stroked(polyline({{12, 7}, {12, 14.5}})))
            .united(stroked(polyline({{9, 11.8}, {12, 14.8}, {15, 11.8}})));
    case AccountIcon::Download:
        return stroked(polyline({{12, 4}, {12, 15}})).united(stroked(polyline({{7.5, 10.8}, {12, 15.3}, {16.5, 10.8}})))
            .united(stroked(polyline({{5, 19.5}, {19, 19.5}})));
    case AccountIcon::Install:
        return stroked(rounded(4, 4, 16, 16, 3)).united(stroked(polyline({{12, 7.5}, {12, 15}})))
            .united(stroked(polyline({{8.8, 12}, {12, 15.2}, {15.2, 12}})));
    case AccountIcon::Settings: {
        QPainterPath all = stroked(circle(12, 12, 3.2));
        for (int i = 0; i < 8; ++i) {
            const double angle = i * M_PI / 4;
            // A tooth every 45 degrees, from radius 6 to 8.6. For i = 2 it runs from (12, 18) to
            // (12, 20.6), downwards, since y grows down. The ring added below, radius 6.2 with a
            // 1.8 stroke, covers 5.3 to 7.1 and so hides the inner ends of the teeth.
            all = all.united(stroked(polyline({{12 + 6 * std::cos(angle), 12 + 6 * std::sin(angle)},
                                               {12 + 8.6 * std::cos(angle), 12 + 8.6 * std::sin(angle)}}), 2.4));
        }
        return all.united(stroked(circle(12, 12, 6.2)));
    }
    case AccountIcon::Warning:
        return warningTriangle();
    case AccountIcon::Person:
        return stroked(circle(12, 8.2, 3.8)).united(stroked(arc(12, 21, 7.5, 20, 140)));
    case AccountIcon::Badge:
        return stroked(rounded(3.5, 6, 17, 13, 2.5)).united(stroked(circle(9, 12, 2)))
            .united(stroked(polyline({{13.5, 11}, {17, 11}}))).united(stroked(polyline({{13.5, 14.5}, {16, 14.5}})))
            .united(stroked(polyline({{10, 6}, {10, 4}, {14, 4}, {14, 6}})));
    case AccountIcon::Copy:
        return stroked(rounded(8.5, 8.5, 11.5, 11.5, 2)).united(stroked(polyline({{5.5, 15.5}, {4, 15.5}, {4, 4}, {15.5, 4}, {15.5, 5.5}})));
    case AccountIcon::Lock:
        // The shackle is the upper half of a circle centred on the body's top edge, y 10.5, so its
        // ends meet the body at x 8 and 16.
        return stroked(rounded(5, 10.5, 14, 10, 2.2)).united(stroked(arc(12, 10.5, 4, 0, 180)))
            .united(circle(12, 15.5, 1.4));
    case AccountIcon::Key:
        return stroked(circle(8, 14, 3.8)).united(stroked(polyline({{10.8, 11.2}, {19.5, 4.5}})))
            .united(stroked(polyline({{16.4, 6.9}, {18.4, 9.1}})));
    case AccountIcon::Logout:
        return stroked(polyline({{10, 4}, {5, 4}, {5, 20}, {10, 20}})).united(stroked(polyline({{10, 12}, {20, 12}})))
            .united(stroked(polyline({{16.5, 8.5}, {20, 12}, {16.5, 15.5}})));
    case AccountIcon::Devices:
        return stroked(rounded(2.5, 5, 13, 10, 1.6)).united(stroked(polyline({{5.5, 18.5}, {12.5, 18.5}})))
            .united(stroked(rounded(17, 8, 4.5, 11, 1.2)));
    case AccountIcon::ChevronRight:
        return stroked(polyline({{9.5, 6}, {15.5, 12}, {9.5, 18}}), 2);
    case AccountIcon::Share:
        return stroked(polyline({{12, 3.5}, {12, 14}})).united(stroked(polyline({{8.5, 7}, {12, 3.5}, {15.5, 7}})))
            .united(stroked(polyline({{8, 10}, {5.5, 10}, {5.5, 20.5}, {18.5, 20.5}, {18.5, 10}, {16, 10}})));
    case AccountIcon::Close:
        return stroked(polyline({{6.5, 6.5}, {17.5, 17.5}}), 2).united(stroked(polyline({{17.5, 6.5}, {6.5, 17.5}}), 2));
    }
    // Reached only by a value that is not an enumerator; the empty path then has nothing to fill.
    // With no default label above, a compiler that checks enum switches can point out a new icon
    // without a case.
    return {};
}

} // namespace

void paintAccountIcon(QPainter& painter, AccountIcon icon, const QRectF& box, const QColor& color)
{
    if (box.isEmpty())
        return;
    // The icon alone is the key, because size and colour are applied while painting and the stored
    // path stays in grid units. The cache has no lock, so painting has to stay on one thread.
    static QHash<int, QPainterPath> cache;
    auto found = cache.find(int(icon));
    if (found == cache.end())
        found = cache.insert(int(icon), outlineOf(icon));
    paintIconOutline(painter, *found, box, color);
}

QIcon accountQIcon(AccountIcon icon, const QColor& color, int size)
{
    QPixmap pixmap(size * 2, size * 2);
    pixmap.fill(Qt::transparent);
    // Painted at twice the asked size for sharp high-density output: size 20 gives 40 by 40
    // pixels. The pixel ratio is set after painting, since with it set earlier the box below would
    // count as logical units and come out twice too large.
    QPainter painter(&pixmap);
    paintAccountIcon(painter, icon, QRectF(0, 0, size * 2, size * 2), color);
    painter.end();
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

AccountIconView::AccountIconView(AccountIcon icon, int size, AppColorToken color, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_color(color)
{
    setFixedSize(size, size);
    // Mouse events pass to the widget underneath, so an icon placed on a clickable row does not
    // swallow the click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AccountIconView::setIcon(AccountIcon icon, AppColorToken color)
{
    m_icon = icon;
    m_color = color;
    update();
}

void AccountIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The token is turned into a colour at each paint, so a repaint picks up whatever the palette
    // gives at that moment.
    paintAccountIcon(painter, m_icon, QRectF(rect()), AppColors::color(m_color));
}

} // namespace korvane
