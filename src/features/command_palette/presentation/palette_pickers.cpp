/*
 * Lets the user pick a day, or a day and then a time, in modal dialogs and hands the result to a
 * callback. pickPaletteDate puts a calendar into the frame made by pickerFrame, and the route's
 * finished handler turns the closing value into a QDateTime. pickPaletteDateTime starts with that
 * same picker and opens the time dialog from its callback, so the second step depends on a valid
 * day from the first.
 */
#include "features/command_palette/presentation/palette_pickers.h"

#include "shared/theme/app_text_styles.h"
#include "shared/util/local_date_time.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/day_calendar.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/time_picker_dialog.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Takes the body into the new content widget, which then owns it. The value function is copied
// into the click handler and called only on "Готово", so it reads the choice as it stands then.
// The route is held by reference and must outlive the buttons.
QWidget* pickerFrame(const QString& title, QWidget* body, ModalRoute& route, const std::function<QVariant()>& value)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(12);
    column->addWidget(new AppLabel(title, AppTextStyles::taskTitle(), content));
    body->setParent(content);
    column->addWidget(body);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Ghost, content);
    auto* done = new AppButton(QStringLiteral("Готово"), AppButtonVariant::Primary, content);
    done->setObjectName(QStringLiteral("pickerDone"));
    buttons->addWidget(cancel);
    buttons->addWidget(done);
    column->addLayout(buttons);
    QObject::connect(cancel, &AppButton::clicked, content, [&route] { route.close(); });
    QObject::connect(done, &AppButton::clicked, content, [&route, value] { route.close(value()); });
    return content;
}

} // namespace

void pickPaletteDate(QWidget* context, const std::optional<QDate>& initial,
                     std::function<void(const QDateTime&)> onPicked)
{
    if (!context)
        return;
    const QDate today = QDate::currentDate();
    ModalRoute* route = showModalDialog(context, [=](ModalRoute& modal) {
        // The range runs from 1 January of last year to 1 January five years ahead: opened in
        // 2025, it is 2024-01-01 to 2030-01-01. Without an initial day the calendar starts on
        // today.
        auto* calendar = makeDayCalendar(QStringLiteral("paletteCalendar"), QDate(today.year() - 1, 1, 1),
                                         QDate(today.year() + 5, 1, 1), initial.value_or(today));
        // Activating a day, by double-click or Enter, closes the dialog with it at once, without
        // the "Готово" button.
        QObject::connect(calendar, &QCalendarWidget::activated, calendar,
                         [&modal](const QDate& day) { modal.close(day); });
        return pickerFrame(QStringLiteral("Выберите дату"), calendar, modal,
                           [calendar] { return QVariant(calendar->selectedDate()); });
    }, 380);
    route->onFinished(context, [onPicked](const QVariant& result) {
        // canConvert looks only at the type, so the date itself is checked too. A close without a
        // value, as from "Отмена", fails here and onPicked is not called.
        if (result.canConvert<QDate>() && result.toDate().isValid())
            onPicked(localDateTime(result.toDate(), QTime(0, 0)));
    });
}

void pickPaletteDateTime(QWidget* context, const QDateTime& initial, std::function<void(const QDateTime&)> onPicked)
{
    // The widget may be destroyed while the date dialog is open. The QPointer then turns null, and
    // the time step is skipped.
    QPointer<QWidget> host(context);
    pickPaletteDate(context, initial.date(), [host, initial, onPicked](const QDateTime& day) {
        if (!host)
            return;
        // Seconds are dropped: an initial 14:35:20 is offered as 14:35.
        ModalRoute* route = showTimePickerDialog(host, QTime(initial.time().hour(), initial.time().minute()));
        route->onFinished(host, [day, onPicked](const QVariant& result) {
            // The day comes from the first dialog and the time from the second: 12 May at 00:00
            // and 09:30 give 12 May 09:30. Without a valid time the chosen day is discarded as
            // well.
            if (result.canConvert<QTime>() && result.toTime().isValid())
                onPicked(localDateTime(day.date(), result.toTime()));
        });
    });
}

} // namespace korvane
