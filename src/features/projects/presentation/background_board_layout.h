#pragma once

#include "features/projects/presentation/project_task_layout.h"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <optional>

namespace korvane {

// Lays a project's board out on a pool thread: the display pipeline over a big
// project's tasks (30,000 at 100,000) takes longer than a frame, and the board shows
// its columns' first cards meanwhile. Only the layout asked for last answers, on the
// window's thread, and none once this object is gone.
class BackgroundBoardLayout : public QObject
{
public:
    // The input a layout was made from, and the layout; none when making it failed.
    using Done = std::function<void(const ProjectTaskLayoutInput& input, std::optional<ProjectTaskLayout> layout)>;

    BackgroundBoardLayout(Done done, QObject* parent);

    // Lays out an input that laysOutAsBoard; the answer of a layout begun before is dropped.
    void start(ProjectTaskLayoutInput input);
    bool isRunning() const { return m_running; }
    // The pool the layouts run on: the global one unless set (a test holds its own).
    void setThreadPool(QThreadPool* pool) { m_pool = pool; }

private:
    Done m_done;
    QThreadPool* m_pool;
    quint64 m_started = 0;
    bool m_running = false;
};

} // namespace korvane
