/*
 * Checks the Russian confirmation shown after a reminder is set, over the four combinations of
 * notification permission and battery exemption.
 */
#include "features/tasks/domain/reminder_outcome_message.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(ReminderOutcomeMessageTest, SaysWhenItFiresOrWhatHoldsItBack)
{
    const QDateTime at(QDate(2026, 5, 4), QTime(8, 30));
    struct Case
    {
        bool permitted;
        bool batteryIgnored;
        QString expected;
    };
    // Missing permission outranks the battery setting, so both rows without it expect the same
    // text. The fire time is named only when both flags are true.
    const QList<Case> cases{
        {true, true, QStringLiteral("Напоминание на 4 мая, 08:30.")},
        {true, false, QStringLiteral("Напоминание поставлено. Чтобы оно сработало вовремя, отключите экономию батареи: "
                                     "Настройки → Уведомления.")},
        {false, true, QStringLiteral("Напоминание сохранено, но уведомления отключены - включите их в настройках телефона.")},
        {false, false, QStringLiteral("Напоминание сохранено, но уведомления отключены - включите их в настройках телефона.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reminderOutcomeMessage(at, c.permitted, c.batteryIgnored), c.expected) << c.permitted << c.batteryIgnored;
}

} // namespace
} // namespace korvane
