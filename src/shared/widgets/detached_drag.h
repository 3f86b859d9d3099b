#pragma once

#include <Qt>

#include <functional>

class QDrag;
class QObject;
class QWidget;

namespace korvane {

// A drag started from `source` that does not belong to it but to its window. A live
// change may remove the source while the drag's own loop runs; a drag owned by it
// would go with it and the loop would run on in freed memory. A window goes only
// when the account changes, which waits for the drag (holdsRunningDrag). Qt deletes
// the drag once its loop ends.
QDrag* newDetachedDrag(QWidget* source);

// Runs such a drag; returns when it has ended. Widgets that hold its source and are
// let go meanwhile (retireWidget) are deleted only then.
Qt::DropAction runDetachedDrag(QDrag* drag, Qt::DropActions actions);

// Whether `widget` is, or holds, the source of the drag running now.
bool holdsRunningDrag(const QWidget* widget);

// Runs `later` on a later turn of the event loop once the running drag has ended
// (on the next turn when none runs), unless `context` is gone by then.
void runAfterDrag(QObject* context, std::function<void()> later);

// Deletes `widget` once the running drag has ended (later, at once when none runs).
void deleteAfterDrag(QWidget* widget);

} // namespace korvane
