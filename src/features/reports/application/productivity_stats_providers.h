#pragma once

#include "database/tables/activity_log_table.h"
#include "database/daos/activity_log_type_rows.h"
#include "features/reports/application/logged_completions.h"
#include "features/reports/application/productivity_stats.h"
#include "shared/providers/live_value.h"
#include "shared/providers/provider_scope.h"

#include <QDateTime>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

class ActivityLogDao;
class KorvaneDatabase;
class StatsRange;
class TaskCalendarDay;
struct AppSettings;
template<typename T>
class LiveQuery;
class NextTurnCall;

// The statistics snapshot, computed again when the visible tasks, the projects, the
// labels, the settings, the range, the signed-in user or the calendar day change.
// While a new one is computed the previous snapshot stays.
class ProductivityStatsSource : public LiveValue<ProductivityStats>
{
public:
    using Clock = std::function<QDateTime()>;

    ProductivityStatsSource(KorvaneDatabase& database, std::shared_ptr<LiveQuery<AppSettings>> settings,
                            std::shared_ptr<StatsRange> range, std::shared_ptr<TaskCalendarDay> calendarDay,
                            std::function<std::optional<QString>()> signedInUserId, Clock clock = &QDateTime::currentDateTime);

    // Computes at once (tests and the first frame).
    void recompute();

private:
    // The log's completions for the signed-in user, brought up to date with the
    // log rows committed since the last look.
    const LoggedCompletions& loggedCompletions();

    KorvaneDatabase& m_database;
    std::shared_ptr<LiveQuery<AppSettings>> m_settings;
    std::shared_ptr<StatsRange> m_range;
    std::shared_ptr<TaskCalendarDay> m_calendarDay;
    std::function<std::optional<QString>()> m_signedInUserId;
    Clock m_clock;
    std::shared_ptr<LiveQuery<QList<TaskEntry>>> m_tasks;
    std::shared_ptr<LiveQuery<QList<ProjectEntry>>> m_projects;
    std::shared_ptr<LiveQuery<QHash<QString, QStringList>>> m_labels;
    std::unique_ptr<ActivityLogTypeRows> m_logRows;
    std::optional<LoggedCompletions> m_logged;
    NextTurnCall* m_recompute;
};

// The completions the activity log adds: advances of recurring tasks, and which
// completed tasks someone else finished last. With a signed-in user, other people's
// entries are left out; signed out, every entry counts as one's own.
void addLoggedCompletions(ProductivityStatsInput& input, const QList<ActivityLogEntry>& entries,
                          const std::optional<QString>& signedInUserId);

extern const Provider<std::shared_ptr<StatsRange>> statsRangeProvider;
extern const Provider<std::shared_ptr<ProductivityStatsSource>> productivityStatsProvider;

} // namespace korvane
