#pragma once

#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace korvane::test {

// Drags the task's row out of `list` with the platform's own drag loop (run the test
// on the `minimal` platform): presses the row, moves past the drag distance, runs
// `during` inside the drag's loop, then moves on and lets go, so the loop reads its
// drag again after `during`. True when `during` ran while the list was dragging.
inline bool dragTaskWhile(TaskListView* list, const QString& taskId, const std::function<void()>& during)
{
    const int row = list->listModel().indexOfTask(taskId);
    if (row < 0)
        return false;
    QWidget* viewport = list->viewport();
    // The window stays whatever `during` deletes; the pointer's last steps go to it.
    QWidget* window = viewport->window();
    const QPoint start = list->visualRect(list->model()->index(row, 0)).center();
    const QPoint moved = start + QPoint(0, 2 * QApplication::startDragDistance());
    const QPoint away = viewport->mapToGlobal(moved) + QPoint(40, 40);
    const QPointer<TaskListView> source(list);
    bool ranInDrag = false;
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        ranInDrag = source && source->draggingTaskId() == taskId;
        during();
        const QPoint at = window->mapFromGlobal(away);
        QMouseEvent move(QEvent::MouseMove, at, away, Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(window, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, at, away, Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(window, &release);
    });
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, moved, viewport->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    // Let the release that the drag's loop put off reach its window.
    QApplication::processEvents();
    return ranInDrag;
}

// What a live change does while the drag's loop runs: its coalesced queries, its
// slots and the deletions they leave for later.
inline void runALiveChange(const std::function<void()>& settle)
{
    for (int i = 0; i < 3; ++i) {
        settle();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace korvane::test
