/*
 * Derives notification ids from the task id alone, so an id can be recomputed instead of stored.
 */
#include "features/notifications/domain/task_alert_id.h"

#include <cstdint>

namespace korvane {

int taskAlertId(const QString& taskId, ReminderKind kind)
{
    constexpr std::uint32_t kOffsetBasis = 0x811C9DC5u;
    constexpr std::uint32_t kPrime = 0x01000193u;
    const QString key = taskId + QLatin1Char(':') + reminderKindName(kind);
    std::uint32_t hash = kOffsetBasis;
    for (const QChar unit : key) {
        hash ^= unit.unicode();
        hash *= kPrime;
    }
    return int(hash & 0x7FFFFFFFu);
}

int mentionNotificationId(const QString& taskId)
{
    // The constant has bits set within the low 31, so the XOR changes the id even after masking.
    return int((quint32(taskAlertId(taskId, ReminderKind::Due)) ^ 0x4D454E54u) & 0x7FFFFFFFu);
}

} // namespace korvane
