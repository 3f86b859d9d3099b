#include "shared/widgets/time_picker_dialog.h"

#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/modal_route.h"

#include <QHBoxLayout>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

ModalRoute* showTimePickerDialog(QWidget* context, const QTime& initial, const QString& title)
{
    const QString heading = title.isEmpty() ? QStringLiteral("Выберите время") : title;
    return showModalDialog(context, [=](ModalRoute& route) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("timePickerDialog"));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(24, 12, 24, 24);
        column->setSpacing(16);
        column->addWidget(new AppLabel(heading, AppTextStyles::taskTitle(), content));
        auto* edit = new QTimeEdit(initial, content);
        edit->setObjectName(QStringLiteral("timeField"));
        edit->setAccessibleName(heading);
        edit->setDisplayFormat(QStringLiteral("HH:mm"));
        edit->setFont(AppTextStyles::sectionTitle().font);
        edit->setAlignment(Qt::AlignCenter);
        edit->setMinimumHeight(44);
        column->addWidget(edit);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addStretch(1);
        auto* cancel = new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Ghost, content);
        auto* ok = new AppButton(QStringLiteral("Готово"), AppButtonVariant::Primary, content);
        ok->setObjectName(QStringLiteral("confirmButton"));
        buttons->addWidget(cancel);
        buttons->addWidget(ok);
        column->addLayout(buttons);
        QObject::connect(cancel, &AppButton::clicked, content, [&route] { route.close(); });
        QObject::connect(ok, &AppButton::clicked, content, [&route, edit] { route.close(edit->time()); });
        QTimer::singleShot(0, edit, [edit] { edit->setFocus(Qt::OtherFocusReason); });
        return content;
    }, 320);
}

} // namespace korvane
