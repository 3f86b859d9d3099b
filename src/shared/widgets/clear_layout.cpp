#include "shared/widgets/clear_layout.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>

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

// A live update that rebuilds a list between the press on one of its buttons and
// the release would eat the click: hiding the button drops the press, and the new
// button in its place never saw one. The pressed one stays (below the new rows)
// until the pointer lets go, so the click acts; then it goes.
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

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            if (holdsPress(widget))
                freeAfterRelease(widget);
            else
                hideAndFree(widget);
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

} // namespace korvane
