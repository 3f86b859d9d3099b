#pragma once

#include <QString>

#include <functional>

namespace korvane {

// What the task editor asks of the window around it.
struct TaskEditorHooks
{
    // Goes to a location ("/task/<id>" after duplicating).
    std::function<void(const QString& location)> navigate;
    // Leaves the task page: back to the previous page, else to "/today".
    std::function<void()> back;
    // The web application's base address, for task links.
    QString webAppBaseUrl;
};

} // namespace korvane
