#include "shared/widgets/time_picker_dialog.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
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
    // The style's own arrows come out as two bare lines under a style sheet: the steps
    // are the kit's chevron buttons beside the field instead.
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // A time of day goes round: an hour after 23 is 0.
    field->setWrapping(true);
    field->setStyleSheet(QStringLiteral("QTimeEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 12px;"
                                        " padding: 8px 12px; }")
                             .arg(AppColors::bgElevated().name(), AppColors::textPrimary().name(),
                                  AppColors::borderMuted().name()));
    return field;
}

// The field with a chevron up and a chevron down at its right, which step the part of
// the time the caret is in (the hours at first), as the keyboard's arrows do.
QHBoxLayout* withStepButtons(QTimeEdit* field, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(field, 1);
    auto* steps = new QVBoxLayout;
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(2);
    auto* up = new AppIconButton(AppIcon::ChevronUp, QStringLiteral("Больше"), parent, 32);
    up->setObjectName(QStringLiteral("timeStepUp"));
    auto* down = new AppIconButton(AppIcon::ChevronDown, QStringLiteral("Меньше"), parent, 32);
    down->setObjectName(QStringLiteral("timeStepDown"));
    for (AppIconButton* button : {up, down}) {
        button->setIconSize(24);
        button->setTone(AppColorToken::TextSecondary);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        steps->addWidget(button);
    }
    QObject::connect(up, &AppIconButton::clicked, field, [field] { field->stepBy(1); });
    QObject::connect(down, &AppIconButton::clicked, field, [field] { field->stepBy(-1); });
    row->addLayout(steps);
    return row;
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
        column->addLayout(withStepButtons(field, content));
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
