#pragma once

#include "features/tasks/application/task_action_host.h"

#include <QPointer>
#include <QWidget>

namespace korvane {

// TaskActions' host for a widget: messages are the kit's snack messages of its
// window, and "mounted" means the widget still exists and is shown.
class WidgetTaskActionHost : public TaskActionHost
{
public:
    explicit WidgetTaskActionHost(QWidget* view);

    bool isMounted() const override;
    void showMessage(const QString& text) override;
    void showUndo(const QString& text, std::function<void()> undo) override;
    void copyText(const QString& text) override;
    std::function<void(const QString&)> lateMessageSink() override;

private:
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_window;
};

} // namespace korvane
