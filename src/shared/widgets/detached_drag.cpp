#include "shared/widgets/detached_drag.h"

#include <QDrag>
#include <QList>
#include <QMetaObject>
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

struct AfterTheDrag
{
    QPointer<QObject> context;
    std::function<void()> later;
};

QList<AfterTheDrag>& waitingForTheDrag()
{
    static QList<AfterTheDrag> waiting;
    return waiting;
}

void runLater(const AfterTheDrag& waiting)
{
    if (waiting.context)
        QMetaObject::invokeMethod(waiting.context, waiting.later, Qt::QueuedConnection);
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
    for (const AfterTheDrag& waiting : std::exchange(waitingForTheDrag(), {}))
        runLater(waiting);
    return result;
}

bool holdsRunningDrag(const QWidget* widget)
{
    const auto* source = qobject_cast<const QWidget*>(runningSource().data());
    return source && widget && (source == widget || widget->isAncestorOf(source));
}

void runAfterDrag(QObject* context, std::function<void()> later)
{
    AfterTheDrag waiting{context, std::move(later)};
    if (runningSource())
        waitingForTheDrag().append(std::move(waiting));
    else
        runLater(waiting);
}

void deleteAfterDrag(QWidget* widget)
{
    if (!runningSource()) {
        widget->deleteLater();
        return;
    }
    runAfterDrag(widget, [widget] { widget->deleteLater(); });
}

} // namespace korvane
