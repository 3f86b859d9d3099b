#include "features/guest_access/presentation/guest_expiry_picker.h"

#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/day_calendar.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace korvane {

QDateTime endOfLocalDay(const QDate& day)
{
    return QDateTime(day, QTime(23, 59, 59));
}

ModalRoute* showGuestExpiryPicker(QWidget* context, const QDateTime& now, const QDate& initial,
                                  std::function<void(const QDateTime&)> onPicked)
{
    ModalRoute* route = showModalDialog(
        context,
        [now, initial](ModalRoute& route) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("guestExpiryPicker"));
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(20, 12, 20, 20);
            column->setSpacing(12);
            column->addWidget(new AppLabel(QStringLiteral("Ссылка действует до"), AppTextStyles::sectionTitle(), content));
            auto* calendar = makeDayCalendar(QStringLiteral("guestExpiryCalendar"), now.date(), now.date().addDays(1095),
                                             initial, content);
            column->addWidget(calendar);
            auto* buttons = new QHBoxLayout;
            buttons->addStretch(1);
            auto* cancel = new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Ghost, content);
            auto* choose = new AppButton(QStringLiteral("Выбрать"), AppButtonVariant::Primary, content);
            choose->setObjectName(QStringLiteral("chooseExpiry"));
            buttons->addWidget(cancel);
            buttons->addWidget(choose);
            column->addLayout(buttons);
            QObject::connect(cancel, &AppButton::clicked, content, [&route] { route.close(); });
            QObject::connect(choose, &AppButton::clicked, content,
                             [&route, calendar] { route.close(calendar->selectedDate()); });
            QObject::connect(calendar, &QCalendarWidget::activated, content,
                             [&route](const QDate& day) { route.close(day); });
            return content;
        },
        360);
    if (route) {
        route->onFinished(context, [onPicked = std::move(onPicked)](const QVariant& result) {
            if (result.typeId() == QMetaType::QDate && result.toDate().isValid())
                onPicked(endOfLocalDay(result.toDate()));
        });
    }
    return route;
}

} // namespace korvane
