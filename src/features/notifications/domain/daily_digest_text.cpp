/*
 * Builds the title and body of the daily summary, with taskCount choosing the Russian plural form.
 */
#include "features/notifications/domain/daily_digest_text.h"

#include <cstdlib>

namespace korvane {

namespace {

QString taskCount(int n)
{
    // The last two digits are tested first: 11 and 111 take "задач", while 21 takes "задача" and
    // 22 takes "задачи".
    const int lastTwo = std::abs(n) % 100;
    const int last = lastTwo % 10;
    const char* word = (lastTwo >= 11 && lastTwo <= 14) ? "задач" : last == 1 ? "задача" : (last >= 2 && last <= 4) ? "задачи" : "задач";
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(word);
}

} // namespace

DailyDigestText dailyDigestText(int overdue, const QStringList& titles, int today)
{
    DailyDigestText text{QStringLiteral("Сводка на сегодня"), {}};
    if (overdue == 0 && today == 0) {
        text.body = QStringLiteral("На сегодня задач нет.");
        return text;
    }
    text.body = QStringLiteral("Сегодня: ") + taskCount(today);
    // With nothing due today and 2 overdue, the body reads "Сегодня: 0 задач, просрочено: 2."
    if (overdue > 0)
        text.body += QStringLiteral(", просрочено: ") + QString::number(overdue);
    text.body += QLatin1Char('.');
    if (!titles.isEmpty())
        text.body += QLatin1Char('\n') + titles.mid(0, 3).join(QStringLiteral(", "));
    return text;
}

} // namespace korvane
