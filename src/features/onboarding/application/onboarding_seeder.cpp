/*
 * Adds a set of demo tasks once, after onboarding has been marked pending. markPending stores a
 * flag in the settings; seedIfPending checks it, passes the drafts to the addTask callback and
 * then records that seeding is done. Both flags live in the settings rather than in this object.
 */
#include "features/onboarding/application/onboarding_seeder.h"

#include "database/daos/project_dao.h"
#include "features/settings/application/settings_repository.h"
#include "shared/util/local_date_time.h"

namespace korvane {

namespace {

const QString kPendingKey = QStringLiteral("onboarding_pending");
const QString kSeededKey = QStringLiteral("onboarding_seeded");

// Each draft names the same demo project, the one seedIfPending looks up before adding anything.
TaskDraft demoDraft(const char* title, const char* note, std::optional<QDateTime> due, TaskPriority priority)
{
    TaskDraft draft;
    draft.title = QString::fromUtf8(title);
    draft.note = QString::fromUtf8(note);
    draft.dueDate = std::move(due);
    draft.priority = priority;
    draft.projectName = QString::fromUtf8(OnboardingSeeder::kProjectName);
    return draft;
}

} // namespace

OnboardingSeeder::OnboardingSeeder(SettingsRepository& settings, ProjectDao& projects, AddTask addTask,
                                   std::function<QDate()> today)
    : m_settings(settings)
    , m_projects(projects)
    , m_addTask(std::move(addTask))
    , m_today(std::move(today))
{
}

void OnboardingSeeder::markPending() const
{
    m_settings.writeValue(kPendingKey, QStringLiteral("1"));
}

void OnboardingSeeder::seedIfPending(const QString& userId) const
{
    // Tested before the pending flag, so marking onboarding pending again does not seed a second
    // time.
    if (m_settings.readValue(kSeededKey) == QStringLiteral("1"))
        return;
    if (m_settings.readValue(kPendingKey) != QStringLiteral("1"))
        return;
    // If a project with the demo name already exists, no tasks are added, but seeding is still
    // recorded as done below.
    if (!m_projects.findByName(QString::fromUtf8(kProjectName))) {
        for (const TaskDraft& draft : demoDrafts(m_today()))
            m_addTask(draft, userId);
    }
    // Written after the tasks, so an exception from addTask leaves both flags unchanged.
    m_settings.writeValue(kSeededKey, QStringLiteral("1"));
    m_settings.writeValue(kPendingKey, QStringLiteral("0"));
}

// Two drafts are due today, one tomorrow and one has no date, with each priority from P1 to P4
// used once.
QList<TaskDraft> OnboardingSeeder::demoDrafts(const QDate& today)
{
    const QDateTime midnight = localDateTime(today, QTime(0, 0));
    // The next calendar day's midnight, not 24 hours later: across a clock change
    // the two differ and the task would land on the wrong day.
    const QDateTime tomorrow = localDateTime(today.addDays(1), QTime(0, 0));
    return {
        demoDraft("Нажмите кружок слева, чтобы выполнить задачу",
                  "Так задача отмечается готовой. Это можно отменить.", midnight, TaskPriority::P3),
        demoDraft("Откройте задачу и задайте срок, приоритет и напоминание",
                  "Нажмите на задачу, чтобы увидеть все её настройки.", midnight, TaskPriority::P2),
        demoDraft("Добавляйте задачи одной строкой: «Купить молоко завтра p1»",
                  "Нажмите + и напишите задачу - срок, проект и приоритет разберутся сами. Значок «?» рядом "
                  "покажет все подсказки.",
                  tomorrow, TaskPriority::P1),
        demoDraft("Сгруппируйте задачи в проекты и метки",
                  "Например #Работа, #Дом, @звонки - так список не превращается в свалку.", std::nullopt,
                  TaskPriority::P4),
    };
}

} // namespace korvane
