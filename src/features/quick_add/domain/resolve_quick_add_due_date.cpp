/*
 * Chooses between the typed date and the form's date, testing for a lone time before asking who
 * chose the form's date.
 */
#include "features/quick_add/domain/resolve_quick_add_due_date.h"

#include "features/quick_add/domain/quick_add_date_words.h"

namespace korvane {

std::optional<QDateTime> resolveQuickAddDueDate(const std::optional<ParseResult>& parsed,
                                                const std::optional<QDateTime>& formDueDate,
                                                bool formDateChosenByHand)
{
    // Comes first, so it applies to a hand-picked date too. With no form date it is skipped.
    if (parsed && parsed->timeOnly && parsed->dueTime && formDueDate) {
        const QTime time(parsed->dueTime->hour(), parsed->dueTime->minute());
        return QuickAddDateWords::localDateTime(formDueDate->toLocalTime().date(), time);
    }
    if (!formDateChosenByHand)
        return parsed && parsed->dueDate ? parsed->dueDate : formDueDate;
    return formDueDate;
}

} // namespace korvane
