#pragma once

#include "features/task_views/presentation/task_page.h"

namespace korvane {

class TaskScreenSources;
template<typename T>
class LiveValue;

// "Мои задачи": the open tasks assigned to the signed-in user, through the display
// pipeline; the keyboard order is the sorted order, before grouping.
class AssignedToMeScreen : public TaskPage
{
    Q_OBJECT

public:
    explicit AssignedToMeScreen(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent = nullptr);

private:
    void rebuild();

    TaskScreenSources* m_sources;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> m_tasks;
};

} // namespace korvane
