/*
 * Checks how project templates are decoded, merged, stored and turned into projects. The first
 * tests call the decoding and merging functions on plain JSON text, while the others run
 * TemplateController on the fixture's database and read the outcome back through the DAOs.
 * Templates live in the "project_templates" setting while no user is set, and under
 * "projectTemplates" in the profile's viewPrefs once one is. The storage tests therefore compare
 * the raw JSON as well as the decoded list, since entries that cannot be decoded are absent from
 * the latter.
 */
#include "database/daos/profile_dao.h"
#include "database/daos/project_dao.h"
#include "database/daos/section_dao.h"
#include "features/projects/application/project_controller.h"
#include "features/projects/application/project_providers.h"
#include "features/projects/projects_fixture.h"
#include "features/settings/application/settings_repository.h"
#include "features/templates/application/template_controller.h"
#include "features/templates/application/template_providers.h"
#include "features/templates/domain/project_template.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Keeps the order, so comparing the result also checks the order of the templates.
QStringList namesOf(const QList<ProjectTemplate>& templates)
{
    QStringList names;
    for (const ProjectTemplate& entry : templates)
        names.append(entry.name);
    return names;
}

TEST(ProjectTemplateJson, ReadsWhatItCanAndSkipsMalformedTemplates)
{
    struct Case
    {
        const char* name;
        std::optional<QString> text;
        QStringList names;
    };
    // No text, empty text, broken JSON and a top-level object all give an empty list rather than
    // an error. A value of the wrong kind drops the whole template, even deep inside: "Б" goes
    // because one task has the string "1" as its priority, and "В" because isEvent is a string.
    // Only "Дом" is left of those four.
    const QList<Case> cases{
        {"none", std::nullopt, {}},
        {"empty", QString(), {}},
        {"not json", QStringLiteral("[{"), {}},
        {"not an array", QStringLiteral("{\"name\":\"a\"}"), {}},
        {"non-objects skipped", QStringLiteral("[1,\"x\",{\"name\":\"Дом\"},null]"), {QStringLiteral("Дом")}},
        {"wrong kind skips only that one",
         QStringLiteral("[{\"name\":5},{\"name\":\"Дом\"},{\"name\":\"Б\",\"sections\":[{\"tasks\":[{\"priority\":\"1\"}]}]},"
                        "{\"name\":\"В\",\"isEvent\":\"yes\"}]"),
         {QStringLiteral("Дом")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(namesOf(ProjectTemplate::decodeList(c.text)), c.names);
    }

    // Elements that are not objects are treated more mildly than fields of the wrong kind: the 7
    // among the tasks and the "x" among the sections are skipped, and the template stays with one
    // section and two tasks. The null color reads as no color.
    const QList<ProjectTemplate> read = ProjectTemplate::decodeList(
        QStringLiteral("[{\"id\":\"t\",\"name\":\"Поход\",\"color\":null,\"isBuiltIn\":true,\"sections\":[{\"tasks\":[{\"title\":\"Палатка\"},"
                       "7,{\"title\":\"Еда\",\"priority\":2,\"recurrenceRule\":\"daily\",\"note\":\"на 3 дня\"}]},\"x\"]}]"));
    ASSERT_EQ(read.size(), 1);
    const ProjectTemplate& entry = read.first();
    // The stored text says true, yet a decoded template never counts as built in here.
    EXPECT_FALSE(entry.isBuiltIn);
    EXPECT_FALSE(entry.color.has_value());
    ASSERT_EQ(entry.sections.size(), 1);
    // The section has no "name" key, which reads as an empty name and not as an error.
    EXPECT_EQ(entry.sections.first().name, QString());
    // The fields are title, note, priority and recurrence rule. "Палатка" gives no priority and
    // gets 4.
    EXPECT_EQ(entry.sections.first().tasks,
              (QList<TemplateTask>{{QStringLiteral("Палатка"), std::nullopt, 4, std::nullopt},
                                   {QStringLiteral("Еда"), QStringLiteral("на 3 дня"), 2, QStringLiteral("daily")}}));
    EXPECT_EQ(entry.taskCount(), 2);
    // Writing the list and reading it again must lose nothing that was decoded.
    EXPECT_EQ(ProjectTemplate::decodeList(ProjectTemplate::encodeList(read)), read);
}

TEST(ProjectTemplateJson, ProfileListWinsOverLocalNamesIgnoringCase)
{
    const auto named = [](const QString& name) { return ProjectTemplate{QString(), name}; };
    // The first list wins and comes first. Local "поход" is dropped because "Поход" differs only
    // in case, but the two local "Дом" both stay: names are compared between the lists, not within
    // one.
    EXPECT_EQ(namesOf(mergeTemplateLists({named(QStringLiteral("Поход"))},
                                         {named(QStringLiteral("поход")), named(QStringLiteral("Дом")),
                                          named(QStringLiteral("Дом"))})),
              (QStringList{QStringLiteral("Поход"), QStringLiteral("Дом"), QStringLiteral("Дом")}));
    // A "projectTemplates" value that is not an array reads as no templates.
    EXPECT_EQ(namesOf(decodeTemplatesFromViewPrefs(QStringLiteral("{\"projectTemplates\":\"no\"}"))), QStringList());
}

class TemplateControllerTest : public test::ProjectsFixture
{
protected:
    TemplateController& templates() { return *scope().read(templateControllerProvider); }
    ProjectController& projects() { return *scope().read(projectControllerProvider); }
    // Reads the row afresh on each call, so tests call it again after an update instead of keeping
    // an old copy. The id must exist, as the result is dereferenced unchecked.
    ProjectEntry project(const QString& id) { return *db().projectDao().findById(id); }
};

TEST_F(TemplateControllerTest, SavedProjectBecomesATemplateThatMakesANewProject)
{
    const QString id = projects().createProject(QStringLiteral("Ремонт"), QStringLiteral("#FFB84D"));
    addSection(QStringLiteral("s1"), id, QStringLiteral("Кухня"), 0);
    addSection(QStringLiteral("s2"), id, QStringLiteral("Пустой"), 1);
    addTask(QStringLiteral("a"), [&](TasksCompanion& t) {
        t.projectId = id;
        t.sectionId = QStringLiteral("s1");
        t.priority = qint64(2);
        t.recurrenceRule = QStringLiteral("weekly:1");
    });
    // Points to a section that does not exist, so the task has to turn up in the template outside
    // the named sections.
    addTask(QStringLiteral("b"), [&](TasksCompanion& t) {
        t.projectId = id;
        t.sectionId = QStringLiteral("gone");
    });
    // A completed task, which the template must leave out.
    addTask(QStringLiteral("c"), [&](TasksCompanion& t) {
        t.projectId = id;
        t.isCompleted = true;
    });

    const ProjectTemplate saved = templates().saveFromProject(project(id));
    EXPECT_EQ(saved.category, QStringLiteral("Мои шаблоны"));
    // The counts cover the two real sections and the two open tasks. The unnamed group that holds
    // task b is not counted, although it makes saved.sections three long.
    EXPECT_EQ(saved.description, QStringLiteral("Сохранён из проекта «Ремонт»: 2 разд., 2 задач."));
    ASSERT_EQ(saved.sections.size(), 3);
    // Tasks without a valid section come first, in a section with an empty name, followed by
    // "Кухня" and "Пустой" in their own order. The empty section is kept.
    EXPECT_EQ(saved.sections[0].name, QString());
    EXPECT_EQ(saved.sections[0].tasks.first().title, QStringLiteral("Задача b"));
    EXPECT_EQ(saved.sections[1].tasks.first().priority, 2);
    EXPECT_TRUE(saved.sections[2].tasks.isEmpty());
    EXPECT_EQ(namesOf(valueOf(scope().read(userTemplatesProvider))), QStringList{QStringLiteral("Ремонт")});

    // Saving again under another letter case replaces the first.
    ProjectChanges rename;
    // The comparison has to fold case for Cyrillic too: "РЕМОНТ" replaces "Ремонт", and the list
    // holds one template under the newer spelling.
    rename.name = QStringLiteral("РЕМОНТ");
    projects().updateProject(id, rename);
    templates().saveFromProject(project(id));
    EXPECT_EQ(namesOf(templates().readUserTemplates()), QStringList{QStringLiteral("РЕМОНТ")});

    // The archived "РЕМОНТ" is never filled: a new numbered project is made.
    ProjectChanges archive;
    archive.isArchived = true;
    projects().updateProject(id, archive);
    const QString made = templates().createProjectFromTemplate(templates().readUserTemplates().first());
    ASSERT_NE(made, id);
    EXPECT_EQ(project(made).name, QStringLiteral("РЕМОНТ 2"));
    // Two sections and not three: the unnamed group makes no section, and its task goes straight
    // into the project.
    EXPECT_EQ(db().sectionDao().sectionsOf(made).size(), 2);
    const QList<TaskEntry> tasks = db().taskDao().projectTasks(made);
    ASSERT_EQ(tasks.size(), 2);
    // The source project, counted with its completed task, still has its own three tasks, so
    // nothing was added to it.
    EXPECT_EQ(db().taskDao().projectTasks(id, true).size(), 3);
}

TEST_F(TemplateControllerTest, FillingSkipsBlankTitlesAndDatesRecurringTasksToday)
{
    ProjectTemplate entry;
    entry.name = QStringLiteral("  ");
    // One blank section with three tasks: a blank title, a priority of 9 with a padded rule, and a
    // blank rule. Each is something a stored template may hold and filling has to put right.
    entry.sections = {TemplateSection{QStringLiteral("  "),
                                      {TemplateTask{QStringLiteral("  ")},
                                       TemplateTask{QStringLiteral("Полив"), std::nullopt, 9, QStringLiteral(" daily ")},
                                       TemplateTask{QStringLiteral("Без повтора"), std::nullopt, 1, QStringLiteral("  ")}}}};
    const QString id = templates().createProjectFromTemplate(entry);
    // A blank name falls back to a default name, and a template without a color gets the default
    // one.
    EXPECT_EQ(project(id).name, QStringLiteral("Новый проект"));
    EXPECT_EQ(project(id).color, QStringLiteral("#14B8A6"));
    // The blank section is not created, but its tasks are kept and belong to the project directly.
    // Of the three, only the one with a blank title is dropped.
    EXPECT_TRUE(db().sectionDao().sectionsOf(id).isEmpty());
    const QList<TaskEntry> tasks = db().taskDao().projectTasks(id);
    ASSERT_EQ(tasks.size(), 2);
    for (const TaskEntry& task : tasks) {
        SCOPED_TRACE(task.title.toStdString());
        if (task.title == QStringLiteral("Полив")) {
            // A recurring task needs a date to repeat from and gets midnight today. The priority 9
            // is out of range and becomes 4.
            EXPECT_EQ(task.dueDate, QDateTime(QDate::currentDate(), QTime(0, 0)));
            EXPECT_EQ(task.priority, 4);
        } else {
            // A rule of blanks counts as no rule, so this task gets no date either.
            EXPECT_FALSE(task.dueDate.has_value());
            EXPECT_FALSE(task.recurrenceRule.has_value());
        }
    }
}

// A write refused midway (the disk fills up at the second task) leaves nothing of
// the template behind: no project, no section, no task; the same when a template is
// imported into a project that exists.
TEST_F(TemplateControllerTest, ATemplateRefusedMidwayLeavesNothingHalfDone)
{
    ProjectTemplate entry;
    entry.name = QStringLiteral("Переезд");
    entry.sections = {TemplateSection{QStringLiteral("Упаковка"),
                                      {TemplateTask{QStringLiteral("Коробки")}, TemplateTask{QStringLiteral("Скотч")}}}};
    const QString existing = projects().createProject(QStringLiteral("Дача"), QStringLiteral("#4D8DFF"));
    const int projectsBefore = db().projectDao().allNames().size();
    // The trigger fires on the change record of the second task, when the project, the section and
    // "Коробки" have already been written. RAISE(ABORT) undoes only the failing statement and
    // leaves the surrounding transaction open, so the earlier rows vanish only if the controller
    // wraps the whole fill in one transaction and rolls it back.
    db().customStatement(QStringLiteral("CREATE TEMP TRIGGER refuse_second_task BEFORE INSERT ON sync_crud "
                                        "WHEN NEW.data LIKE '%Скотч%' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));

    EXPECT_ANY_THROW(templates().createProjectFromTemplate(entry));
    EXPECT_EQ(db().projectDao().allNames().size(), projectsBefore);
    EXPECT_FALSE(db().projectDao().findIdByName(QStringLiteral("Переезд")).has_value());

    // The existing project itself must remain, but without the section or the first task.
    EXPECT_ANY_THROW(templates().applyToProject(entry, project(existing)));
    EXPECT_TRUE(db().sectionDao().sectionsOf(existing).isEmpty());
    EXPECT_TRUE(db().taskDao().projectTasks(existing).isEmpty());

    db().customStatement(QStringLiteral("DROP TRIGGER refuse_second_task"));
    const QString made = templates().createProjectFromTemplate(entry);
    // The plain name, without a number behind it, shows that the refused attempt left no project
    // holding it.
    EXPECT_EQ(project(made).name, QStringLiteral("Переезд"));
    EXPECT_EQ(db().taskDao().projectTasks(made).size(), 2);
}

TEST_F(TemplateControllerTest, EventTemplateOnlyMarksTheProject)
{
    const QString id = projects().createProject(QStringLiteral("Концерты"), QStringLiteral("#4D8DFF"));
    // Relies on the first built-in template being an event one. Applying it sets isEvent, leaves
    // the project's own name alone and adds no tasks.
    templates().applyToProject(builtInTemplates().first(), project(id));
    EXPECT_TRUE(project(id).isEvent);
    EXPECT_EQ(project(id).name, QStringLiteral("Концерты"));
    EXPECT_TRUE(db().taskDao().projectTasks(id).isEmpty());
}

TEST_F(TemplateControllerTest, SignedInWritesMoveLocalTemplatesIntoTheProfileAndKeepOtherKeys)
{
    // The local list is written while no user is set. Its "общий" differs only in case from the
    // profile's "Общий" added below, so the merged list hides it.
    SettingsRepository(db()).writeValue(QStringLiteral("project_templates"),
                                        QStringLiteral("[{\"id\":\"l1\",\"name\":\"Локальный\"},{\"id\":\"l2\",\"name\":\"общий\"}]"));
    setCurrentUserId(QStringLiteral("u"));
    ProfileFields fields;
    fields.viewPrefs = QStringLiteral("{\"accentColor\":1,\"projectTemplates\":[{\"id\":\"p1\",\"name\":\"Общий\"}]}");
    db().profileDao().upsertProfile(QStringLiteral("u"), fields);
    // Reading alone already merges both places, with the profile's templates first.
    EXPECT_EQ(namesOf(templates().readUserTemplates()), (QStringList{QStringLiteral("Общий"), QStringLiteral("Локальный")}));

    ProjectTemplate edited{QStringLiteral("p1"), QStringLiteral("Общий 2")};
    // The first write while signed in carries the local templates into the profile, so the
    // deletion after it finds "l1" there. Both calls find their template by id.
    templates().updateTemplate(edited);
    templates().deleteTemplate(QStringLiteral("l1"));
    // The local list has to be emptied. With p1 renamed to "Общий 2", a local "общий" left behind
    // would no longer be hidden by name and would come back.
    EXPECT_EQ(SettingsRepository(db()).readValue(QStringLiteral("project_templates")), QString());
    const QJsonObject prefs =
        QJsonDocument::fromJson(db().profileDao().findProfile(QStringLiteral("u"))->viewPrefs->toUtf8()).object();
    // viewPrefs also holds settings that are not templates, so a write must replace one key and
    // not the whole object.
    EXPECT_EQ(prefs.value(QStringLiteral("accentColor")).toInt(), 1);
    EXPECT_EQ(namesOf(decodeTemplatesFromViewPrefs(db().profileDao().findProfile(QStringLiteral("u"))->viewPrefs)),
              QStringList{QStringLiteral("Общий 2")});
}

// The stored list as JSON elements, for comparing what a write kept.
QJsonArray storedArray(const std::optional<QString>& text)
{
    // Text that is absent or does not parse gives an empty array, so callers fail on the size
    // check.
    return QJsonDocument::fromJson(text.value_or(QString()).toUtf8()).array();
}

// The list as the profile of `userId` holds it, or the local one without a user.
QJsonArray storedTemplates(KorvaneDatabase& db, const std::optional<QString>& userId)
{
    if (!userId)
        return storedArray(SettingsRepository(db).readValue(QStringLiteral("project_templates")));
    // The user's profile must exist, as it is dereferenced unchecked. Absent preferences give an
    // empty array.
    const std::optional<QString> prefs = db.profileDao().findProfile(*userId)->viewPrefs;
    return QJsonDocument::fromJson(prefs.value_or(QString()).toUtf8()).object().value(QStringLiteral("projectTemplates")).toArray();
}

TEST_F(TemplateControllerTest, AMalformedStoredTemplateSurvivesTheNextSave)
{
    // Entries another version wrote that this one cannot read stay out of the list
    // shown here, and every write puts them back exactly as they were.
    const QJsonValue unreadable =
        QJsonDocument::fromJson(R"({"id":"n1","name":42,"layout":{"kind":"board"}})").object();
    SettingsRepository(db()).writeValue(QStringLiteral("project_templates"),
                                        QStringLiteral(R"([{"name":"Хороший"},{"id":"n1","name":42,"layout":{"kind":"board"}},7])"));
    const QString id = projects().createProject(QStringLiteral("Новый"), QStringLiteral("#4D8DFF"));
    templates().saveFromProject(project(id));
    // Only the readable templates are listed, with the newly saved one last, which is why last()
    // below picks it for deletion.
    EXPECT_EQ(namesOf(templates().readUserTemplates()), (QStringList{QStringLiteral("Хороший"), QStringLiteral("Новый")}));
    // A second write over the same list: the unreadable entries must outlast a deletion as well as
    // a save.
    templates().deleteTemplate(templates().readUserTemplates().last().id);

    const QJsonArray stored = storedArray(SettingsRepository(db()).readValue(QStringLiteral("project_templates")));
    ASSERT_EQ(stored.size(), 3);
    // With the new template gone, the number in "name" and the bare 7 are back at their old
    // places, 1 and 2.
    EXPECT_EQ(stored.at(1), unreadable);
    EXPECT_EQ(stored.at(2), QJsonValue(7));
}

TEST_F(TemplateControllerTest, ATemplateFromANewerVersionSurvivesASaveHere)
{
    // A newer version adds keys, at the top and inside tasks, and one entry whose
    // known key holds a kind this version does not read.
    const QString newer = QStringLiteral(
        R"({"id":"t1","name":"Поход","description":"","category":"Мои шаблоны","isEvent":false,"color":null,)"
        R"("icon":"tent","sections":[{"name":"","tasks":[{"title":"Палатка","priority":4,"labels":["снаряжение"]}]}]})");
    const QString unreadable = QStringLiteral(R"({"id":"t2","name":"Ремонт","isEvent":"maybe","sections":[]})");
    // Comparing parsed objects ignores spacing and key order, which a rewrite may change, but
    // still catches a lost or altered key.
    const QJsonObject newerObject = QJsonDocument::fromJson(newer.toUtf8()).object();
    const QJsonObject unreadableObject = QJsonDocument::fromJson(unreadable.toUtf8()).object();

    struct Case
    {
        const char* name;
        bool signedIn;
    };
    // Both rounds share one database, so the signed-in round has to clear what the first one left.
    for (const Case& c : {Case{"signed out", false}, Case{"signed in", true}}) {
        SCOPED_TRACE(c.name);
        const QString list = QStringLiteral("[") + newer + QStringLiteral(",") + unreadable + QStringLiteral("]");
        if (c.signedIn) {
            setCurrentUserId(QStringLiteral("u"));
            ProfileFields fields;
            fields.viewPrefs = QStringLiteral(R"({"projectTemplates":)") + list + QStringLiteral("}");
            db().profileDao().upsertProfile(QStringLiteral("u"), fields);
            // Without this, the local list of the signed-out round would be merged into the
            // profile on the next write and spoil the count of three.
            SettingsRepository(db()).writeValue(QStringLiteral("project_templates"), QString());
        } else {
            SettingsRepository(db()).writeValue(QStringLiteral("project_templates"), list);
        }
        // The case name makes the project's name differ between rounds, so neither round replaces
        // the other's template.
        const QString id = projects().createProject(QStringLiteral("Дача ") + QString::fromUtf8(c.name),
                                                    QStringLiteral("#4D8DFF"));
        templates().saveFromProject(project(id));

        const std::optional<QString> user = c.signedIn ? std::optional<QString>(QStringLiteral("u")) : std::nullopt;
        const QJsonArray stored = storedTemplates(db(), user);
        ASSERT_EQ(stored.size(), 3);
        EXPECT_EQ(stored.at(0).toObject(), newerObject) << "an untouched entry goes back exactly as stored";
        // Readable templates are written ahead of unreadable ones: the new template takes index 1,
        // and "t2" moves from 1 to 2.
        EXPECT_EQ(stored.at(2).toObject(), unreadableObject);

        // Editing the readable one keeps the top-level keys this version does not know.
        ProjectTemplate edited = templates().readUserTemplates().first();
        // The unreadable entry is not in the list, so first() is "t1". Its "icon" is unknown to
        // ProjectTemplate, so the update has to take it from the stored entry and not from the
        // edited value.
        edited.name = QStringLiteral("Большой поход");
        templates().updateTemplate(edited);
        const QJsonArray afterEdit = storedTemplates(db(), user);
        ASSERT_EQ(afterEdit.size(), 3);
        EXPECT_EQ(afterEdit.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Большой поход"));
        EXPECT_EQ(afterEdit.at(0).toObject().value(QStringLiteral("icon")).toString(), QStringLiteral("tent"));
        EXPECT_EQ(afterEdit.at(2).toObject(), unreadableObject);
    }
}

TEST_F(TemplateControllerTest, APlaceholderInTheProjectNameStaysInTheDescription)
{
    // Chained QString::arg() calls would also replace markers that came in with the name: "Бюджет
    // %1" would turn into "Бюджет 1" once the section count is filled in. The other names cover
    // several markers, a lone percent sign and the localized form %L1.
    const QStringList names{QStringLiteral("Бюджет %1"), QStringLiteral("%2 и %3"), QStringLiteral("100%"),
                            QStringLiteral("%L1 %n")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString id = projects().createProject(name, QStringLiteral("#4D8DFF"));
        // The section id is built from the project id, so it stays unique across the loop.
        addSection(QStringLiteral("s-") + id, id, QStringLiteral("Раздел"), 0);
        const ProjectTemplate saved = templates().saveFromProject(project(id));
        // The expected text is joined with + and not arg(), so the expectation cannot suffer the
        // same replacement.
        EXPECT_EQ(saved.description, QStringLiteral("Сохранён из проекта «") + name + QStringLiteral("»: 1 разд., 0 задач."));
    }
}

} // namespace
} // namespace korvane
