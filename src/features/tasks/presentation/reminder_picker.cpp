/*
 * Offers a reminder time in a modal with two pages: ready-made instants, and a calendar followed
 * by a time dialog. Both paths end by closing the same route with a QDateTime, which
 * showReminderPicker passes to the caller. The current time comes from the supplied clock
 * function, read when the pages are built and again when a custom moment is composed and checked.
 */
#include "features/tasks/presentation/reminder_picker.h"

#include "features/tasks/domain/reminder_presets.h"
#include "features/tasks/presentation/editor_look.h"
#include "features/tasks/presentation/picker_row.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/day_calendar.h"
#include "shared/util/local_date_time.h"
#include "shared/widgets/time_picker_dialog.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QLocale>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace korvane {

namespace {

AppIcon presetIcon(ReminderPresetKind kind)
{
    // The switch has no default, so a compiler can warn when a new kind is left out. Tomorrow
    // morning leaves the switch and takes the sun below.
    switch (kind) {
    case ReminderPresetKind::InTenMinutes:
        return AppIcon::Timer;
    case ReminderPresetKind::InAnHour:
        return AppIcon::Hourglass;
    case ReminderPresetKind::ThisEvening:
        return AppIcon::Moon;
    case ReminderPresetKind::TomorrowMorning:
        break;
    }
    return AppIcon::Sun;
}

QWidget* divider(QWidget* parent)
{
    return editorDivider(parent);
}

// The page's handlers keep the route by reference, so it has to outlive the page; the clock and
// the default time are copied into them.
QWidget* buildCustomPage(ModalRoute& route, QWidget* body, const std::optional<QTime>& defaultTime,
                         const std::function<QDateTime()>& clock)
{
    auto* page = new QWidget(body);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // One reading serves all the dates given to the calendar, so they agree even when the page is
    // built around midnight. The far date is 1 January five years on: 2030 for a clock in 2025.
    const QDateTime now = clock();
    auto* calendar = makeDayCalendar(QStringLiteral("reminderCalendar"), now.date(), QDate(now.date().year() + 5, 1, 1),
                                     now.date(), page);
    column->addWidget(calendar);
    auto* done = new AppButton(QStringLiteral("Готово"), AppButtonVariant::Primary, page);
    done->setObjectName(QStringLiteral("reminderCustomDone"));
    column->addWidget(done);
    // The day is chosen here, the time in the app's time picker; a cancel there keeps
    // the sheet open, and so does a moment that has already passed.
    QObject::connect(done, &AppButton::clicked, page, [&route, page, calendar, defaultTime, clock] {
        // Without a default time the dialog starts one hour ahead with the seconds dropped:
        // 14:20:35 gives 15:20.
        const QDateTime hourAhead = clock().addSecs(3600);
        const QTime start = defaultTime.value_or(QTime(hourAhead.time().hour(), hourAhead.time().minute()));
        // Read before the time dialog opens and copied into its handler, so the time is joined to
        // the day that was selected at the click.
        const QDate day = calendar->selectedDate();
        ModalRoute* picker = showTimePickerDialog(page, start, QStringLiteral("Напоминание"));
        picker->onFinished(page, [&route, page, day, clock](const QVariant& result) {
            // A cancelled dialog yields no usable time; returning here leaves the sheet and its
            // selected day as they were.
            if (!result.canConvert<QTime>() || !result.toTime().isValid())
                return;
            const QDateTime chosen = localDateTime(day, QTime(result.toTime().hour(), result.toTime().minute()));
            // The clock is read anew because time passes while the dialog is open. The chosen
            // moment has no seconds and must be strictly later: at 14:20:30 a choice of 14:20 is
            // refused and 14:21 is accepted.
            if (chosen <= clock()) {
                AppSnack::show(page, QStringLiteral("Выберите время в будущем"));
                return;
            }
            // Closes the reminder sheet itself; the time dialog has already finished by now.
            route.close(chosen);
        });
    });
    return page;
}

QWidget* buildReminderPicker(ModalRoute& route, const std::optional<QTime>& defaultTime,
                             const std::function<QDateTime()>& clock)
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("reminderPicker"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);
    auto* title = new AppLabel(QStringLiteral("Напоминание"), AppTextStyles::sectionTitle(), body);
    title->setContentsMargins(4, 0, 0, 8);
    column->addWidget(title);
    auto* pages = new QStackedWidget(body);
    auto* list = new QWidget(pages);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The presets are worked out once, from the clock at the moment the sheet is built.
    for (const ReminderPreset& preset : reminderPickerPresets(clock())) {
        auto* row = new PickerRow(presetIcon(preset.kind), preset.label, list);
        row->setIconColour(AppColors::accent());
        row->setTrailing(preset.trailing);
        rows->addWidget(row);
        // The handler takes its own copy of the instant, since the preset belongs to the loop. A
        // click returns this stored value and does not compute it again.
        const QDateTime at = preset.at;
        QObject::connect(row, &PickerRow::clicked, body, [&route, at] { route.close(at); });
    }
    rows->addSpacing(4);
    rows->addWidget(divider(list));
    rows->addSpacing(4);
    auto* custom = new PickerRow(AppIcon::Calendar, QStringLiteral("Выбрать дату и время"), list);
    custom->setObjectName(QStringLiteral("reminderCustom"));
    custom->setIconColour(AppColors::accent());
    rows->addWidget(custom);
    pages->addWidget(list);
    // Must be added second: the row for a custom date switches to page index 1, and the list at
    // index 0 is what shows first.
    pages->addWidget(buildCustomPage(route, body, defaultTime, clock));
    QObject::connect(custom, &PickerRow::clicked, pages, [pages] { pages->setCurrentIndex(1); });
    column->addWidget(pages);
    return body;
}

} // namespace

ModalRoute* showReminderPicker(QWidget* context, QObject* receiver, const std::optional<QTime>& defaultTime,
                               std::function<void(const QDateTime&)> onChosen, std::function<QDateTime()> now)
{
    AdaptiveModalOptions options;
    options.isScrollControlled = true;
    options.maxWidth = 420;
    ModalRoute* route = showAdaptiveModal(
        context, [=](ModalRoute& r) { return buildReminderPicker(r, defaultTime, now); }, options);
    route->onFinished(receiver, [onChosen](const QVariant& result) {
        // A dismissed sheet finishes with an invalid value, so onChosen is not called.
        if (result.isValid())
            onChosen(result.toDateTime());
    });
    return route;
}

} // namespace korvane
