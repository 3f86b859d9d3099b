/*
 * Converts between the fields of the event form and the values behind them: fee text to and from
 * minor units, a day with optional times to a start and an end. The two fee functions belong
 * together, as text made by the first must be readable by the second.
 */
#include "features/projects/domain/event_form_rules.h"

#include "features/tasks/domain/event_fee.h"
#include "shared/util/local_date_time.h"
#include "shared/util/user_facing_error.h"

#include <QRegularExpression>

namespace korvane {

QString eventFeeFieldText(const std::optional<qint64>& amount, const std::optional<QString>& currency)
{
    const std::optional<QString> shown = formatFee(amount, currency);
    if (!shown)
        return {};
    // One optional space and the final run of characters other than digits and commas.
    static const QRegularExpression trailingCurrency(QStringLiteral("\\s?[^\\d,]+$"));
    // Only the tail goes: "1 500,50 ₽" becomes "1 500,50", and the space inside the number stays
    // because digits follow it.
    QString text = *shown;
    text.remove(trailingCurrency);
    return text;
}

std::optional<qint64> readEventFee(const QString& text)
{
    QString compact;
    compact.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            compact.append(c);
    }
    const std::optional<qint64> amount = parseFeeInput(compact);
    // No amount is a valid result and passes through.
    if (amount && *amount < 0)
        throw UserFacingError(QStringLiteral("Сумма не может быть отрицательной"));
    return amount;
}

QDateTime eventStart(const QDate& day, const std::optional<QTime>& start)
{
    return localDateTime(day, start.value_or(QTime(0, 0)));
}

std::optional<QDateTime> eventEnd(const QDate& day, const std::optional<QTime>& start, const std::optional<QTime>& end)
{
    if (!end)
        return std::nullopt;
    // From 22:00 to 01:00 ends on the next day. Equal times also move on, so 10:00 to 10:00 lasts
    // until the next day's 10:00, and without a start an end of 00:00 means the following
    // midnight.
    const QDateTime from = eventStart(day, start);
    QDateTime until = localDateTime(day, *end);
    // A calendar day later, not 24 hours: across a clock change the time stays.
    if (until <= from)
        until = localDateTime(day.addDays(1), *end);
    return until;
}

} // namespace korvane
