#pragma once

#include "features/tasks/presentation/board_column.h"
#include "features/tasks/presentation/board_layout.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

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

// Carries `taskId` out of its column of `board` in the platform's own drag loop while
// `write` empties another column: the write takes the column away, and the drag and
// the list it started from run on to its end.
inline void expectADragToOutliveAColumnsGoing(BoardLayout* board, const QString& taskId, const std::function<void()>& write,
                                              const std::function<void()>& settle)
{
    ASSERT_TRUE(board);
    const int columnsBefore = board->columnCount();
    TaskListView* source = nullptr;
    for (BoardColumn* column : board->findChildren<BoardColumn*>()) {
        if (column->list()->listModel().indexOfTask(taskId) >= 0)
            source = column->list();
    }
    ASSERT_TRUE(source);
    const QPointer<TaskListView> dragSource(source);
    bool livedThroughTheWrite = false;
    const bool dragged = dragTaskWhile(source, taskId, [&] {
        write();
        runALiveChange(settle);
        livedThroughTheWrite = dragSource && dragSource->draggingTaskId() == taskId;
    });
    ASSERT_TRUE(dragged) << "the drag loop did not run";
    EXPECT_EQ(board->columnCount(), columnsBefore - 1) << "the write emptied a column";
    EXPECT_TRUE(livedThroughTheWrite) << "the list the drag started from went during the drag";
    settle();
    QApplication::processEvents();
    ASSERT_TRUE(dragSource);
    EXPECT_TRUE(dragSource->draggingTaskId().isEmpty()) << "the drag ended";
    EXPECT_GE(dragSource->listModel().indexOfTask(taskId), 0);
}

} // namespace korvane::test
