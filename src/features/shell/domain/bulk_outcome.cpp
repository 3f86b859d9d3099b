/*
 * Turns the counts of a bulk action into the Russian text for the user, or into nothing when the
 * result needs no words. Duplicating reports success too, while completing and deleting speak up
 * only about failures.
 */
#include "features/shell/domain/bulk_outcome.h"

namespace korvane {

std::optional<QString> bulkOutcomeMessage(BulkAction action, int done, int failed)
{
    const QString tail = QStringLiteral(", не удалось: ") + QString::number(failed);
    switch (action) {
    case BulkAction::Duplicate:
        if (done == 0)
            return QStringLiteral("Не удалось дублировать");
        if (failed == 0)
            return done == 1 ? QStringLiteral("Задача дублирована")
                             : QStringLiteral("Дублировано задач: ") + QString::number(done);
        return QStringLiteral("Дублировано задач: ") + QString::number(done) + tail;
    case BulkAction::Complete:
        if (failed == 0)
            return std::nullopt;
        if (done == 0)
            return QStringLiteral("Не удалось завершить задачи");
        // Three done and two failed read "Завершено задач: 3, не удалось: 2".
        return QStringLiteral("Завершено задач: ") + QString::number(done) + tail;
    case BulkAction::Delete:
        if (failed == 0)
            return std::nullopt;
        if (done == 0)
            return QStringLiteral("Не удалось удалить задачи");
        return QStringLiteral("Удалено задач: ") + QString::number(done) + tail;
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return std::nullopt;
}

} // namespace korvane
