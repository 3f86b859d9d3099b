/*
 * Adjusts a modal from the inside: both functions climb from the content to the enclosing
 * ModalLayer and do nothing when there is none, so the content has to be placed in its modal
 * first. One puts an event filter on the layer, the other makes the layer's parent repeat a
 * resize.
 */
#include "features/profile/presentation/persistent_modal.h"

#include "shared/widgets/modal_layer.h"

#include <QEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QResizeEvent>

namespace korvane {

namespace {

class OutsideClickBlocker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            return true;
        if (event->type() == QEvent::KeyPress)
            return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        return false;
    }
};

} // namespace

void keepModalOpenOnOutsideClick(QWidget* content)
{
    for (QWidget* ancestor = content; ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* layer = qobject_cast<ModalLayer*>(ancestor)) {
            // Owned by the layer, so the filter goes away with it.
            layer->installEventFilter(new OutsideClickBlocker(layer));
            return;
        }
    }
}

void refitModal(QWidget* content)
{
    for (QWidget* ancestor = content; ancestor; ancestor = ancestor->parentWidget()) {
        if (qobject_cast<ModalLayer*>(ancestor)) {
            QWidget* window = ancestor->parentWidget();
            if (!window)
                return;
            // Brings the content's size hint up to date before the refit.
            if (QLayout* layout = content->layout())
                layout->activate();
            // Old and new size are equal: the window keeps its size, and the event just triggers
            // what a real resize would.
            QResizeEvent resize(window->size(), window->size());
            QCoreApplication::sendEvent(window, &resize);
            return;
        }
    }
}

} // namespace korvane
