#include "features/tasks/presentation/first_screen_fill.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace korvane {

namespace {

// Made at once two at a time, measured after each pair: the widgets' heights are
// known only once they are made.
constexpr int kReachStep = 2;

int heightIn(const QWidget* widget, int width)
{
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}

} // namespace

FirstScreenFill::FirstScreenFill(QWidget* column, int spacing, int laterStretch, std::function<void(int)> makeUpTo,
                                 std::function<const QList<QWidget*>&()> made)
    : QObject(column)
    , m_column(column)
    , m_spacing(spacing)
    , m_laterStretch(laterStretch)
    , m_makeUpTo(std::move(makeUpTo))
    , m_madeWidgets(std::move(made))
{
    column->installEventFilter(this);
}

bool FirstScreenFill::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == m_column)
        shown();
    // A dialog takes its full size after its first show: what the taller area
    // reaches is made before it is painted.
    if (event->type() == QEvent::Resize && watched == m_area)
        makeAllReachingTheScreen();
    return false;
}

void FirstScreenFill::follow(int total)
{
    m_total = total;
    m_made = std::min(m_made, total);
    m_makeUpTo(m_made);
    makeReachingTheScreen();
    makeTheRestLater();
}

void FirstScreenFill::shown()
{
    if (QWidget* area = visibleAreaOf(m_column); area != m_area) {
        if (m_area)
            m_area->removeEventFilter(this);
        m_area = area;
        m_area->installEventFilter(this);
    }
    makeReachingTheScreen();
    makeTheRestLater();
}

void FirstScreenFill::makeReachingTheScreen()
{
    if (m_making)
        return;
    const QScopedValueRollback guard(m_making, true);
    // Made by the heights the widgets ask for, then checked where the layouts put
    // them, until they reach the bottom of what shows the column or all are made.
    while (m_made < m_total && m_column->isVisible()) {
        const int bottom = visibleBottomIn(m_column);
        if (QLayout* own = m_column->layout())
            own->activate();
        const QList<QWidget*>& made = m_madeWidgets();
        int reached = made.isEmpty() ? 0 : made.last()->geometry().bottom() + 1 + m_spacing;
        if (reached >= bottom)
            return;
        const int width = m_column->width();
        while (m_made < m_total && reached < bottom) {
            const qsizetype before = m_madeWidgets().size();
            m_made = std::min(m_total, m_made + kReachStep);
            m_makeUpTo(m_made);
            const QList<QWidget*>& now = m_madeWidgets();
            for (qsizetype at = before; at < now.size(); ++at)
                reached += heightIn(now[at], width) + m_spacing;
        }
        // The layouts above learn the column's new height, so the check above (and a
        // column below this one) finds the places the frame will show.
        for (QWidget* up = m_column; up && !up->isWindow(); up = up->parentWidget()) {
            up->updateGeometry();
            if (qobject_cast<QAbstractScrollArea*>(up->parentWidget()))
                break;
        }
    }
}

void FirstScreenFill::makeAllReachingTheScreen()
{
    // Fitting a column to its new rows may resize the area again (a scroll bar shows):
    // that resize is this one's business.
    static bool making = false;
    if (making)
        return;
    const QScopedValueRollback guard(making, true);
    // Every column the area shows, top one first: a column above that grows moves
    // the ones below it, which then need fewer widgets.
    QList<FirstScreenFill*> fills;
    for (FirstScreenFill* fill : m_area->findChildren<FirstScreenFill*>()) {
        if (fill->m_area == m_area && fill->m_column->isVisible())
            fills.append(fill);
    }
    const auto top = [this](const FirstScreenFill* fill) { return fill->m_column->mapTo(m_area, QPoint(0, 0)).y(); };
    std::sort(fills.begin(), fills.end(), [&top](const FirstScreenFill* a, const FirstScreenFill* b) { return top(a) < top(b); });
    for (FirstScreenFill* fill : std::as_const(fills))
        fill->makeReachingTheScreen();
}

void FirstScreenFill::makeTheRestLater()
{
    if (m_morePending || m_made >= m_total)
        return;
    m_morePending = true;
    QTimer::singleShot(0, this, [this] {
        m_morePending = false;
        if (m_made >= m_total)
            return;
        m_made = std::min(m_total, m_made + m_laterStretch);
        m_makeUpTo(m_made);
        makeTheRestLater();
    });
}

QWidget* visibleAreaOf(QWidget* widget)
{
    for (QWidget* up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QAbstractScrollArea*>(up))
            return scroll->viewport();
    }
    return widget->window();
}

int visibleBottomIn(QWidget* widget)
{
    QWidget* area = visibleAreaOf(widget);
    auto* scroll = area == widget->window() ? nullptr : qobject_cast<QAbstractScrollArea*>(area->parentWidget());
    // The scroll area fits its page to what the page now holds, as it would on its
    // next layout request; the layouts from the page down then place the widget.
    if (scroll) {
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(scroll, &request);
    }
    QList<QLayout*> layouts;
    for (QWidget* up = widget->parentWidget(); up && up != area; up = up->parentWidget()) {
        if (up->layout())
            layouts.prepend(up->layout());
    }
    for (QLayout* layout : std::as_const(layouts))
        layout->activate();
    return area->height() - widget->mapTo(area, QPoint(0, 0)).y();
}

} // namespace korvane
