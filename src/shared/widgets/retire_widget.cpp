#include "shared/widgets/retire_widget.h"

#include "shared/widgets/detached_drag.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace korvane {

namespace {

constexpr int kReleasePollMs = 30;

// A button of `widget` (or the widget itself) that the pointer is pressing now.
bool holdsPress(QWidget* widget)
{
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isDown())
        return true;
    const auto buttons = widget->findChildren<QAbstractButton*>();
    return std::any_of(buttons.begin(), buttons.end(), [](QAbstractButton* button) { return button->isDown(); });
}

void hideAndFree(QWidget* widget)
{
    // Hidden at once; it keeps its parent, so it still dies with the window should
    // that go first.
    widget->hide();
    widget->deleteLater();
}

// Hiding a pressed button drops the press, and a new button in its place never saw
// one: the pressed one stays until the pointer lets go, so the click acts; then it goes.
void freeAfterRelease(QWidget* widget)
{
    widget->lower();
    auto* poll = new QTimer(widget);
    poll->setInterval(kReleasePollMs);
    QObject::connect(poll, &QTimer::timeout, widget, [widget, poll] {
        if (QGuiApplication::mouseButtons() & Qt::LeftButton)
            return;
        poll->stop();
        hideAndFree(widget);
    });
    poll->start();
}

} // namespace

void retireWidget(QWidget* widget)
{
    // Deleted inside the drag's loop, the source would be pulled from under the
    // handler that runs the drag: it goes once the drag has ended.
    if (holdsRunningDrag(widget)) {
        widget->hide();
        deleteAfterDrag(widget);
        return;
    }
    if (holdsPress(widget))
        freeAfterRelease(widget);
    else
        hideAndFree(widget);
}

} // namespace korvane
