/*
 * Picks one of three Russian messages for a reminder that has been saved. Blocked notifications
 * outrank battery saving, and the instant is named only when neither stands in the way.
 */
#include "features/tasks/domain/reminder_outcome_message.h"

#include "shared/util/russian_locale.h"

#include <QLocale>

namespace korvane {

QString reminderOutcomeMessage(const QDateTime& at, bool notificationsPermitted, bool batterySavingIgnored)
{
    if (!notificationsPermitted)
        return QStringLiteral("Напоминание сохранено, но уведомления отключены - включите их в настройках телефона.");
    if (!batterySavingIgnored)
        return QStringLiteral("Напоминание поставлено. Чтобы оно сработало вовремя, отключите экономию батареи: "
                              "Настройки → Уведомления.");
    // No toLocalTime() here: `at` prints in the zone it carries.
    return QStringLiteral("Напоминание на ") + russianLocale().toString(at, QStringLiteral("d MMM, HH:mm"))
        + QLatin1Char('.');
}

} // namespace korvane
