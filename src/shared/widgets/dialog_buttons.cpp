/*
 * Lays out two buttons behind a stretch that pushes them to the right, and connects neither of
 * them.
 */
#include "shared/widgets/dialog_buttons.h"

#include "shared/widgets/app_button.h"

#include <QHBoxLayout>

namespace korvane {

DialogButtons makeDialogButtons(const QString& confirmLabel, QWidget* parent)
{
    DialogButtons buttons;
    // The row starts without a parent: the caller has to add it to a layout, while the buttons
    // already belong to `parent`.
    buttons.row = new QHBoxLayout;
    buttons.row->setSpacing(8);
    buttons.row->addStretch(1);
    buttons.cancel = new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Ghost, parent);
    buttons.cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons.confirm = new AppButton(confirmLabel, AppButtonVariant::Primary, parent);
    buttons.confirm->setObjectName(QStringLiteral("submitButton"));
    buttons.row->addWidget(buttons.cancel);
    buttons.row->addWidget(buttons.confirm);
    return buttons;
}

} // namespace korvane
