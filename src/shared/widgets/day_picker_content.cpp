/*
 * Builds a parentless column of heading, calendar and buttons, and wires its three ways out to the
 * route it is given. Cancel closes with no value, while the confirm button and the calendar's own
 * activation each close with a date.
 */
#include "shared/widgets/day_picker_content.h"

#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/day_calendar.h"
#include "shared/widgets/modal_route.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace korvane {

QWidget* makeDayPickerContent(ModalRoute& route, const DayPickerSpec& spec)
{
    // Created without a parent, so whoever receives it must give it an owner. The handlers below
    // keep a reference to `route`, which has to stay alive while they can fire.
    auto* content = new QWidget;
    content->setObjectName(spec.objectName);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 12, 20, 20);
    column->setSpacing(12);
    column->addWidget(new AppLabel(spec.heading, AppTextStyles::sectionTitle(), content));
    auto* calendar = makeDayCalendar(spec.calendarName, spec.first, spec.last, spec.initial, content);
    column->addWidget(calendar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Ghost, content);
    auto* confirm = new AppButton(spec.confirmText, AppButtonVariant::Primary, content);
    confirm->setObjectName(spec.confirmName);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    QObject::connect(cancel, &AppButton::clicked, content, [&route] { route.close(); });
    QObject::connect(confirm, &AppButton::clicked, content, [&route, calendar] { route.close(calendar->selectedDate()); });
    // QCalendarWidget emits `activated` on a double click and also on Enter, so the keyboard can
    // pick a day without reaching the confirm button.
    QObject::connect(calendar, &QCalendarWidget::activated, content, [&route](const QDate& day) { route.close(day); });
    return content;
}

} // namespace korvane
