/*
 * Reads and changes the user's templates, makes a template out of a project and pours a template
 * back into one. Each change to the stored list is a small function handed to modifyUserTemplates,
 * which loads the list from the right place, applies the function and writes the result in one
 * transaction. Filling a project goes through fillProject, which creates sections and tasks with
 * the other controllers and relies on its callers for the transaction. The controller owns none of
 * the services it points to, so they must outlive it.
 */
#include "features/templates/application/template_controller.h"

#include "database/daos/project_dao.h"
#include "database/daos/section_dao.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/projects/application/project_controller.h"
#include "features/projects/domain/unique_project_name.h"
#include "features/settings/application/settings_repository.h"
#include "features/settings/application/view_prefs_store.h"
#include "features/tasks/application/section_controller.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/domain/task_draft.h"
#include "features/templates/domain/stored_template_list.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace korvane {

namespace {

const QString kDefaultTemplateColor = QStringLiteral("#14B8A6");

// Only these four values enter a template; due dates and other task state stay behind. The
// priority is kept as a plain number, which fillProject turns back with taskPriorityFromValue.
TemplateTask templateTaskOf(const TaskEntry& task)
{
    return {task.title, task.note, int(task.priority), task.recurrenceRule};
}

} // namespace

TemplateController::TemplateController(Services services)
    : m_services(std::move(services))
{
}

// Without a clock in the services the system time is used.
QDateTime TemplateController::now() const
{
    return m_services.now ? m_services.now() : QDateTime::currentDateTime();
}

// Reading never moves anything: a signed-in user sees the profile's list merged with the local
// one, and the local list stays where it is until the next write.
QList<ProjectTemplate> TemplateController::readUserTemplates() const
{
    KorvaneDatabase& db = *m_services.database;
    const QList<ProjectTemplate> local = ProjectTemplate::decodeList(SettingsRepository(db).readValue(kLocalTemplatesSettingKey));
    const std::optional<QString> userId = m_services.currentUser ? m_services.currentUser() : std::nullopt;
    if (!userId)
        return local;
    return mergeTemplateLists(decodeTemplatesFromViewPrefs(ViewPrefsStore(db).read(*userId)), local);
}

// The change function edits the list in place and sees the same merged list that readUserTemplates
// gives. It runs inside the transaction.
void TemplateController::modifyUserTemplates(const std::function<void(QList<ProjectTemplate>&)>& change)
{
    KorvaneDatabase& db = *m_services.database;
    const std::optional<QString> userId = m_services.currentUser ? m_services.currentUser() : std::nullopt;
    // The stored lists are written back through StoredTemplateList, so entries that
    // another version wrote and this one cannot read stay as they were.
    db.transaction([&] {
        const StoredTemplateList local =
            StoredTemplateList::fromText(SettingsRepository(db).readValue(kLocalTemplatesSettingKey));
        if (!userId) {
            QList<ProjectTemplate> templates = local.templates();
            change(templates);
            const QJsonDocument document(local.toJsonArray(templates));
            SettingsRepository(db).writeValue(kLocalTemplatesSettingKey,
                                              QString::fromUtf8(document.toJson(QJsonDocument::Compact)));
            return;
        }
        ViewPrefsStore(db).modifyOrReset(*userId, [&](QJsonObject& prefs) {
            StoredTemplateList stored = StoredTemplateList::fromJsonValue(prefs.value(kProjectTemplatesViewPrefKey));
            // Merge before appending. With "Trip" in the profile and "trip" and "Work" locally,
            // the merged list is "Trip", "Work"; had the local entries been appended first, "trip"
            // would come back as a second copy.
            QList<ProjectTemplate> templates = mergeTemplateLists(stored.templates(), local.templates());
            // Brings in the stored JSON of the local entries, so toJsonArray can write them with
            // the keys it does not know, and carries over the local entries that could not be
            // read.
            stored.append(local);
            change(templates);
            prefs.insert(kProjectTemplatesViewPrefKey, stored.toJsonArray(templates));
        });
        // The local list has moved into the profile.
        SettingsRepository(db).writeValue(kLocalTemplatesSettingKey, QString());
    });
}

// Builds the outline in the project's section order, with an unnamed section in front for tasks
// that belong to none, then stores it and returns it.
ProjectTemplate TemplateController::saveFromProject(const ProjectEntry& project)
{
    KorvaneDatabase& db = *m_services.database;
    const QList<TaskEntry> tasks = db.taskDao().projectTasks(project.id, false);
    const QList<SectionEntry> sections = db.sectionDao().sectionsOf(project.id);
    QSet<QString> sectionIds;
    for (const SectionEntry& section : sections)
        sectionIds.insert(section.id);

    ProjectTemplate entry;
    TemplateSection loose;
    for (const TaskEntry& task : tasks) {
        // A task pointing at a section that is not in this project's list counts as loose;
        // otherwise neither loop would pick it up.
        if (!task.sectionId || !sectionIds.contains(*task.sectionId))
            loose.tasks.append(templateTaskOf(task));
    }
    // The unnamed section appears only when it has tasks, while named sections are kept even when
    // empty.
    if (!loose.tasks.isEmpty())
        entry.sections.append(loose);
    for (const SectionEntry& section : sections) {
        TemplateSection copy{section.name, {}};
        for (const TaskEntry& task : tasks) {
            if (task.sectionId == section.id)
                copy.tasks.append(templateTaskOf(task));
        }
        entry.sections.append(copy);
    }
    entry.id = QStringLiteral("user-") + QString::number(now().toMSecsSinceEpoch());
    entry.name = project.name;
    // One call fills all three places, so a "%1" in the name stays text.
    entry.description = QStringLiteral("Сохранён из проекта «%1»: %2 разд., %3 задач.")
                            .arg(project.name, QString::number(sections.size()), QString::number(tasks.size()));
    entry.category = kMyTemplatesCategory;
    entry.isEvent = project.isEvent;
    entry.color = project.color;

    // The old template of that name is removed and the new one added at the end, so saving a
    // project again changes the template's place in the list.
    modifyUserTemplates([&](QList<ProjectTemplate>& templates) {
        const QString name = project.name.toLower();
        templates.removeIf([&](const ProjectTemplate& stored) { return stored.name.toLower() == name; });
        templates.append(entry);
    });
    return entry;
}

QString TemplateController::createProjectFromTemplate(const ProjectTemplate& entry)
{
    // One transaction: a failure midway leaves no half-filled project behind.
    return m_services.database->transaction([&] {
        // Archived projects count as taken too, so a template never pours into one.
        const QString name = uniqueProjectName(entry.name, m_services.database->projectDao().allNames(),
                                               Qt::CaseInsensitive, now().toMSecsSinceEpoch());
        const QString id = m_services.projects->createProject(name, entry.color.value_or(kDefaultTemplateColor),
                                                              false, entry.isEvent);
        // An empty id means that no project was created; nothing is filled and the caller gets the
        // empty id back.
        if (!id.isEmpty())
            fillProject(id, entry);
        return id;
    });
}

void TemplateController::applyToProject(const ProjectTemplate& entry, const ProjectEntry& project)
{
    // An event template without sections, like the built-in one, has nothing to pour in, so
    // applying it only marks the project as an event.
    if (entry.isEvent && entry.sections.isEmpty()) {
        ProjectChanges changes;
        changes.isEvent = true;
        m_services.projects->updateProject(project.id, changes);
        return;
    }
    // All of the template or none of it.
    m_services.database->transaction([&] { fillProject(project.id, entry); });
}

// Adds to what the project already holds and removes nothing. Must run inside a transaction, as
// both callers do, because it makes many separate writes.
void TemplateController::fillProject(const QString& projectId, const ProjectTemplate& entry)
{
    // Taken once, so all repeating tasks of one run get the same date even if midnight passes
    // meanwhile.
    const QDateTime today(now().date(), QTime(0, 0));
    for (const TemplateSection& section : entry.sections) {
        // Stays unset for a blank name, which puts the tasks in the project without a section: the
        // reverse of the unnamed section that saveFromProject writes.
        std::optional<QString> sectionId;
        if (!section.name.trimmed().isEmpty())
            sectionId = m_services.sections->createSection(projectId, section.name);
        for (const TemplateTask& task : section.tasks) {
            if (task.title.trimmed().isEmpty())
                continue;
            TaskDraft draft;
            draft.title = task.title;
            draft.note = task.note;
            // A missing rule and one of only spaces both mean a task that does not repeat. Such a
            // task gets no due date; a repeating one starts today.
            const QString rule = task.recurrenceRule.value_or(QString()).trimmed();
            if (!rule.isEmpty()) {
                draft.recurrenceRule = rule;
                draft.dueDate = today;
            }
            draft.projectId = projectId;
            draft.sectionId = sectionId;
            draft.priority = taskPriorityFromValue(task.priority);
            m_services.tasks->addTask(draft);
        }
    }
}

// Replaces by id, so a renamed template keeps its place in the list. An entry whose id is not
// stored is added at the end.
void TemplateController::updateTemplate(const ProjectTemplate& entry)
{
    modifyUserTemplates([&](QList<ProjectTemplate>& templates) {
        bool replaced = false;
        for (ProjectTemplate& stored : templates) {
            if (stored.id == entry.id) {
                stored = entry;
                replaced = true;
            }
        }
        if (!replaced)
            templates.append(entry);
    });
}

// An unknown id removes nothing, but the list is still written back, which for a signed-in user
// also moves the local templates into the profile.
void TemplateController::deleteTemplate(const QString& id)
{
    modifyUserTemplates([&](QList<ProjectTemplate>& templates) {
        templates.removeIf([&](const ProjectTemplate& stored) { return stored.id == id; });
    });
}

} // namespace korvane
