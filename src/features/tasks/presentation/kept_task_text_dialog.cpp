/*
 * Builds a dialog around a box with the unsaved text and tells the caller once the person has
 * dealt with it. Copying and closing from the box both close the route with true, and the finish
 * handler runs the caller's function on that value.
 */
#include "features/tasks/presentation/kept_task_text_dialog.h"

#include "features/tasks/presentation/unsaved_text_box.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/modal_route.h"

#include <QVBoxLayout>

namespace korvane {

ModalRoute* showKeptTaskText(QWidget* context, const QString& taskTitle, const QString& text,
                             std::function<void()> answered)
{
    ModalRoute* shown = showModalDialog(
        context,
        [taskTitle, text](ModalRoute& route) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("keptTaskTextDialog"));
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(24, 12, 24, 24);
            column->setSpacing(12);
            column->addWidget(new AppLabel(QStringLiteral("Несохранённый текст задачи"), AppTextStyles::taskTitle(), content));
            auto* box = new UnsavedTextBox(QStringLiteral("keptTask"),
                                           QStringLiteral("Этот текст из задачи «") + taskTitle
                                               + QStringLiteral("» не удалось сохранить. Скопируйте его, если он нужен."),
                                           text, content);
            column->addWidget(box, 1);
            // The content is the context of both connections, so they end when it is destroyed and
            // do not use the route after that.
            QObject::connect(box, &UnsavedTextBox::copied, content, [&route] { route.close(true); });
            QObject::connect(box, &UnsavedTextBox::closeRequested, content, [&route] { route.close(true); });
            return content;
        },
        520);
    if (shown) {
        // The dialog is its own receiver, so the handler needs no object from the caller. An
        // invalid result converts to false, so a dialog closed without a value does not run
        // answered, which may also be empty.
        shown->onFinished(shown, [answered = std::move(answered)](const QVariant& result) {
            if (result.toBool() && answered)
                answered();
        });
    }
    return shown;
}

} // namespace korvane
