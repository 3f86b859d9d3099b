#pragma once

#include "features/tasks/domain/task_draft.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace korvane {

class SettingsRepository;
class ProjectDao;

// Gives an account registered on this device its demo project, once per device.
class OnboardingSeeder
{
public:
    static constexpr const char* kProjectName = "Знакомство с Korvane";

    // Adds one task the way quick add does (the project found or created by name).
    using AddTask = std::function<void(const TaskDraft&, const QString& userId)>;

    OnboardingSeeder(SettingsRepository& settings, ProjectDao& projects, AddTask addTask,
                     std::function<QDate()> today = &QDate::currentDate);

    void markPending() const;
    // Seeds when a registration here is waiting for it. A failure while adding
    // leaves both keys unwritten, so the next request tries again; the demo set is
    // never duplicated because an existing project is never seeded twice.
    void seedIfPending(const QString& userId) const;

    // The four demo tasks for the given day.
    static QList<TaskDraft> demoDrafts(const QDate& today);

private:
    SettingsRepository& m_settings;
    ProjectDao& m_projects;
    AddTask m_addTask;
    std::function<QDate()> m_today;
};

} // namespace korvane
