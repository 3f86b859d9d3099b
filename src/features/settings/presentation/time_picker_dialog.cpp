/*
 * Shows a modal with one time field and two buttons, and passes the chosen time to a callback. The
 * dialog does not know the callback: confirming closes the route with the time as its result,
 * cancelling dismisses the route, and the finish handler in openTimePicker decides whether the
 * result counts as a choice.
 */
#include "features/settings/presentation/time_picker_dialog.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/modal_route.h"

#include <QHBoxLayout>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace korvane {

// The click handlers keep a reference to the route, so it has to outlive the buttons' last click.
TimePickerDialog::TimePickerDialog(const QString& title, const QTime& start, ModalRoute& route, QWidget* parent)
    : QWidget(parent)
    , m_field(new QTimeEdit(start, this))
{
    setObjectName(QStringLiteral("timePicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto* heading = new AppLabel(title, AppTextStyles::sectionTitle(), this);
    heading->setWordWrap(true);
    column->addWidget(heading);
    // Hours run from 00 to 23 with a leading zero, so five past nine in the evening shows as
    // 21:05.
    m_field->setDisplayFormat(QStringLiteral("HH:mm"));
    m_field->setObjectName(QStringLiteral("timeField"));
    QFont font = AppTextStyles::display().font;
    m_field->setFont(font);
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // The colours are written into the style text once, so a theme change while the dialog is open
    // does not reach the field.
    m_field->setStyleSheet(QStringLiteral("QTimeEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 12px;"
                                          " padding: 8px 12px; }")
                               .arg(AppColors::bgElevated().name(), AppColors::textPrimary().name(),
                                    AppColors::borderMuted().name()));
    column->addWidget(m_field);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* cancel = new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Ghost, this);
    auto* done = new AppButton(QStringLiteral("Готово"), AppButtonVariant::Primary, this);
    done->setObjectName(QStringLiteral("timePickerDone"));
    buttons->addWidget(cancel);
    buttons->addWidget(done);
    column->addLayout(buttons);
    connect(cancel, &QAbstractButton::clicked, this, [&route] { route.dismiss(); });
    connect(done, &QAbstractButton::clicked, this, [this, &route] { route.close(m_field->time()); });
    m_field->setFocus();
}

void openTimePicker(QWidget* context, const QString& title, const QTime& start, QObject* receiver,
                    std::function<void(const QTime&)> onPicked)
{
    ModalRoute* route = showAdaptiveModal(context, [title, start](ModalRoute& route) {
        return new TimePickerDialog(title, start, route);
    }, AdaptiveModalOptions{false, 360, true});
    route->onFinished(receiver, [onPicked = std::move(onPicked)](const QVariant& result) {
        // A result that is empty or holds no valid time is dropped without a call. Midnight is a
        // valid QTime, so choosing 00:00 still reaches the callback.
        if (result.isValid() && result.toTime().isValid())
            onPicked(result.toTime());
    });
}

} // namespace korvane
