/*
 * Shows a modal with a calendar and, if asked, a clock time, and hands the caller the chosen date.
 * The builder fills the modal's body, and its two buttons close the route with a one-key map. The
 * finish handler reads that map back: a date under the key is a choice, an empty value there means
 * no date, and an invalid result ends without a call. Midnight stands for a date without a time,
 * both when the picker opens and when it closes.
 */
#include "features/tasks/presentation/editor_date_picker.h"

#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/modal_route.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Written by both buttons and read by the finish handler, so the two ends must agree on it.
const char* const kDateKey = "date";

QWidget* buildDatePicker(ModalRoute& route, const QDateTime& initial, const QString& title, bool allowTime)
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("editorDatePicker"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);
    column->addWidget(new AppLabel(title, AppTextStyles::sectionTitle(), body));
    auto* calendar = new QCalendarWidget(body);
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setSelectedDate(initial.date());
    column->addWidget(calendar);
    QCheckBox* withTime = nullptr;
    QTimeEdit* time = nullptr;
    if (allowTime) {
        auto* row = new QHBoxLayout;
        withTime = new QCheckBox(QStringLiteral("Время"), body);
        withTime->setObjectName(QStringLiteral("datePickerWithTime"));
        // Seconds are dropped: 14:30:45 opens as 14:30.
        time = new QTimeEdit(initial.time().isValid() ? QTime(initial.time().hour(), initial.time().minute()) : QTime(9, 0), body);
        time->setObjectName(QStringLiteral("datePickerTime"));
        time->setDisplayFormat(QStringLiteral("HH:mm"));
        // A start at 00:00 opens with the box unticked and the time field disabled. The enabled
        // state is set by hand because the signal is connected after the box is ticked.
        const bool hasTime = initial.time().hour() != 0 || initial.time().minute() != 0;
        withTime->setChecked(hasTime);
        time->setEnabled(hasTime);
        QObject::connect(withTime, &QCheckBox::toggled, time, &QWidget::setEnabled);
        row->addWidget(withTime);
        row->addWidget(time);
        row->addStretch();
        column->addLayout(row);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto* none = new AppButton(QStringLiteral("Без срока"), AppButtonVariant::Secondary, body);
    none->setObjectName(QStringLiteral("datePickerNone"));
    auto* done = new AppButton(QStringLiteral("Готово"), AppButtonVariant::Primary, body);
    done->setObjectName(QStringLiteral("datePickerDone"));
    buttons->addWidget(none, 1);
    buttons->addWidget(done, 1);
    column->addLayout(buttons);
    QObject::connect(none, &AppButton::clicked, body, [&route] {
        // The map is valid although the value in it is not, which keeps "no date" apart from a
        // dismissed modal.
        route.close(QVariantMap{{QLatin1String(kDateKey), QVariant()}});
    });
    QObject::connect(done, &AppButton::clicked, body, [&route, calendar, withTime, time] {
        // withTime is null when no time was allowed, and the short circuit then keeps time from
        // being read. Ticked with 14:30 gives the selected day at 14:30; unticked gives it at
        // 00:00.
        const QTime clock = withTime && withTime->isChecked() ? QTime(time->time().hour(), time->time().minute()) : QTime(0, 0);
        route.close(QVariantMap{{QLatin1String(kDateKey), QDateTime(calendar->selectedDate(), clock)}});
    });
    return body;
}

} // namespace

ModalRoute* showEditorDatePicker(QWidget* context, QObject* receiver, const QDateTime& initial, const QString& title,
                                 bool allowTime, std::function<void(const std::optional<QDateTime>&)> onChosen)
{
    AdaptiveModalOptions options;
    options.isScrollControlled = true;
    options.maxWidth = 420;
    // The builder captures copies, so it does not rely on the caller's references. An invalid
    // start falls back to now.
    ModalRoute* route = showAdaptiveModal(
        context, [=](ModalRoute& r) { return buildDatePicker(r, initial.isValid() ? initial : QDateTime::currentDateTime(), title, allowTime); },
        options);
    route->onFinished(receiver, [onChosen](const QVariant& result) {
        if (!result.isValid())
            return;
        const QVariant date = result.toMap().value(QLatin1String(kDateKey));
        onChosen(date.isValid() ? std::optional<QDateTime>(date.toDateTime()) : std::nullopt);
    });
    return route;
}

} // namespace korvane
