#pragma once

#include <QString>

#include <functional>

namespace korvane {

// What TaskActions needs of the view it acts for: its messages and whether it is
// still shown. The widget form lives with the screens; tests record the calls.
class TaskActionHost
{
public:
    virtual ~TaskActionHost() = default;

    virtual bool isMounted() const = 0;
    virtual void showMessage(const QString& text) = 0;
    virtual void showUndo(const QString& text, std::function<void()> undo) = 0;
    virtual void copyText(const QString& text) = 0;
    // Where a failed undo reports itself: it may run after the view is gone, so it
    // must not hold on to the view.
    virtual std::function<void(const QString&)> lateMessageSink() = 0;
};

} // namespace korvane
