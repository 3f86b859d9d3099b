/*
 * Remembers whether a key or a pointer was pressed last, using an event filter on the application.
 * Nothing is tracked until the first call installs the filter, so input before it is not known.
 */
#include "shared/widgets/input_modality.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>

namespace korvane {

namespace {

class InputModalityWatcher : public QObject
{
public:
    bool keyboard = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            keyboard = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            keyboard = false;
            break;
        // Moves, releases and wheel turns leave the last answer standing.
        default:
            break;
        }
        // The base returns false, so the event still reaches its receiver.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool lastInputWasKeyboard()
{
    // One watcher per application object, made on first use.
    static QPointer<InputModalityWatcher> watcher;
    // The application owns the watcher; when it goes, the QPointer turns null and a later
    // application gets a new one.
    if (!watcher) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return false;
        watcher = new InputModalityWatcher;
        watcher->setParent(app);
        app->installEventFilter(watcher);
    }
    return watcher->keyboard;
}

} // namespace korvane
