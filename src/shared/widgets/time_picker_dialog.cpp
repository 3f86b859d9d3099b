#include "shared/widgets/time_picker_dialog.h"

#include "shared/theme/app_colors.h"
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

namespace {

// The time in large digits ("HH:mm", typed, scrolled or stepped), drawn like the kit's
// other fields.
QTimeEdit* makeLargeTimeField(const QTime& initial, const QString& heading, QWidget* parent)
{
    auto* field = new QTimeEdit(initial, parent);
    field->setDisplayFormat(QStringLiteral("HH:mm"));
    field->setObjectName(QStringLiteral("timeField"));
    field->setAccessibleName(heading);
    field->setFont(AppTextStyles::display().font);
    field->setAlignment(Qt::AlignCenter);
    field->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    field->setStyleSheet(QStringLiteral("QTimeEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 12px;"
                                        " padding: 8px 12px; }")
                             .arg(AppColors::bgElevated().name(), AppColors::textPrimary().name(),
                                  AppColors::borderMuted().name()));
    return field;
}

} // namespace

ModalRoute* showTimePickerDialog(QWidget* context, const QTime& initial, const QString& title)
{
    const QString heading = title.isEmpty() ? QStringLiteral("Выберите время") : title;
    return showAdaptiveModal(context, [=](ModalRoute& route) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("timePickerDialog"));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(16);
        auto* label = new AppLabel(heading, AppTextStyles::sectionTitle(), content);
        label->setWordWrap(true);
        column->addWidget(label);
        QTimeEdit* field = makeLargeTimeField(initial, heading, content);
        column->addWidget(field);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addStretch(1);
        auto* cancel = new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Ghost, content);
        auto* done = new AppButton(QStringLiteral("Готово"), AppButtonVariant::Primary, content);
        done->setObjectName(QStringLiteral("timePickerDone"));
        buttons->addWidget(cancel);
        buttons->addWidget(done);
        column->addLayout(buttons);
        QObject::connect(cancel, &AppButton::clicked, content, [&route] { route.dismiss(); });
        QObject::connect(done, &AppButton::clicked, content, [&route, field] { route.close(field->time()); });
        QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
        return content;
    }, AdaptiveModalOptions{false, 360, false});
}

} // namespace korvane
