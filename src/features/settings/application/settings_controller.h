/*
 * Passes preference changes on to a settings repository, one setter per preference. The repository
 * is the only state held here, and the setters return nothing, so a caller can't learn from them
 * whether a value was accepted.
 */
#pragma once

#include "features/settings/application/settings_repository.h"

namespace korvane {

// The one way screens change the per-device preferences. It checks nothing beyond
// the store's own rules; follow-ups (re-planning reminders and so on) are the
// caller's.
class SettingsController
{
public:
    // Taken by value, so the controller works on its own repository object and not on the
    // caller's.
    explicit SettingsController(SettingsRepository repository)
        : m_repository(std::move(repository))
    {
    }

    // The setters are const because they leave the controller itself unchanged; what they change
    // is the stored preference.
    void setThemeMode(AppThemeMode mode) const { m_repository.setThemeMode(mode); }
    // ISO weekdays run from 1 for Monday to 7 for Sunday; the number is passed on without a check
    // here.
    void setFirstDayOfWeek(int isoWeekday) const { m_repository.setFirstDayOfWeek(isoWeekday); }
    void setDefaultPriority(TaskPriority priority) const { m_repository.setDefaultPriority(priority); }
    void setNotificationsEnabled(bool enabled) const { m_repository.setNotificationsEnabled(enabled); }
    void setDeadlineLeadMinutes(int minutes) const { m_repository.setDeadlineLeadMinutes(minutes); }
    void setSyncPaused(bool paused) const { m_repository.setSyncPaused(paused); }
    void setDailyDigestEnabled(bool enabled) const { m_repository.setDailyDigestEnabled(enabled); }
    void setDailyDigestMinutes(int minutes) const { m_repository.setDailyDigestMinutes(minutes); }
    void setDefaultReminderMinutes(int minutes) const { m_repository.setDefaultReminderMinutes(minutes); }
    void setDefaultQuickAddProjectId(const QString& projectId) const { m_repository.setDefaultQuickAddProjectId(projectId); }
    void setDefaultShowCompleted(bool show) const { m_repository.setDefaultShowCompleted(show); }
    void setHideOthersTasks(bool hide) const { m_repository.setHideOthersTasks(hide); }
    // The switch and its number of days are separate calls, here and for the archive deletion
    // below, so a screen that changes both has to make both.
    void setAutoArchiveEnabled(bool enabled) const { m_repository.setAutoArchiveEnabled(enabled); }
    void setAutoArchiveDays(int days) const { m_repository.setAutoArchiveDays(days); }
    void setAutoDeleteArchiveEnabled(bool enabled) const { m_repository.setAutoDeleteArchiveEnabled(enabled); }
    void setAutoDeleteArchiveDays(int days) const { m_repository.setAutoDeleteArchiveDays(days); }
    void setQuickAddActions(const QList<QuickAddAction>& actions) const { m_repository.setQuickAddActions(actions); }
    // The reports count only what happens from now on.
    void resetReports() const;

private:
    SettingsRepository m_repository;
};

} // namespace korvane
