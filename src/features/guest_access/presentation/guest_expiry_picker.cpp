/*
 * Opens a day picker in a modal dialog and turns the picked day into the last second of that day
 * in local time. The choice arrives as a variant when the route finishes, and only a valid date is
 * passed on.
 */
#include "features/guest_access/presentation/guest_expiry_picker.h"

#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/day_picker_content.h"
#include "shared/widgets/modal_route.h"

namespace korvane {

QDateTime endOfLocalDay(const QDate& day)
{
    return QDateTime(day, QTime(23, 59, 59));
}

ModalRoute* showGuestExpiryPicker(QWidget* context, const QDateTime& now, const QDate& initial,
                                  std::function<void(const QDateTime&)> onPicked)
{
    // 1095 is three times 365, so a leap day in between costs one day: from 1 March 2023 the last
    // choice is 28 February 2026.
    const DayPickerSpec spec{QStringLiteral("guestExpiryPicker"), QStringLiteral("Ссылка действует до"),
                             QStringLiteral("guestExpiryCalendar"), now.date(), now.date().addDays(1095), initial,
                             QStringLiteral("Выбрать"), QStringLiteral("chooseExpiry")};
    ModalRoute* route = showModalDialog(
        context, [spec](ModalRoute& route) { return makeDayPickerContent(route, spec); }, 360);
    if (route) {
        route->onFinished(context, [onPicked = std::move(onPicked)](const QVariant& result) {
            // The type is checked first because toDate() would also convert a string or a
            // date-time.
            if (result.typeId() == QMetaType::QDate && result.toDate().isValid())
                onPicked(endOfLocalDay(result.toDate()));
        });
    }
    return route;
}

} // namespace korvane
