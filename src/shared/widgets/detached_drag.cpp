#include "shared/widgets/detached_drag.h"

#include <QDrag>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace korvane {

namespace {

// Drags do not nest: there is at most one running, from one source.
QPointer<QObject>& runningSource()
{
    static QPointer<QObject> source;
    return source;
}

QList<QPointer<QWidget>>& waitingForTheDrag()
{
    static QList<QPointer<QWidget>> widgets;
    return widgets;
}

} // namespace

QDrag* newDetachedDrag(QWidget* source)
{
    // The source stays the drag's source (drop targets compare against it); only the
    // ownership moves up to the window.
    auto* drag = new QDrag(source);
    drag->setParent(source->window());
    return drag;
}

Qt::DropAction runDetachedDrag(QDrag* drag, Qt::DropActions actions)
{
    runningSource() = drag->source();
    const Qt::DropAction result = drag->exec(actions);
    runningSource().clear();
    // Later still: the handler that started the drag goes on with its source.
    for (const QPointer<QWidget>& widget : std::exchange(waitingForTheDrag(), {})) {
        if (widget)
            widget->deleteLater();
    }
    return result;
}

bool holdsRunningDrag(const QWidget* widget)
{
    const auto* source = qobject_cast<const QWidget*>(runningSource().data());
    return source && widget && (source == widget || widget->isAncestorOf(source));
}

void deleteAfterDrag(QWidget* widget)
{
    if (!runningSource()) {
        widget->deleteLater();
        return;
    }
    waitingForTheDrag().append(widget);
}

} // namespace korvane
