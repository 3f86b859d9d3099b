/*
 * Checks how a typed line edits an existing task, by comparing the returned result with the rows
 * stored afterwards. The fixture stores one project with two sections and one profile, and
 * addEditedTask() adds a task with known values, so that any field the line does not name can be
 * seen to stay. A table covers lines that keep the task in its project; separate tests cover a new
 * project, an edit that fails midway and a task that does not exist.
 */
#include "database/daos/project_dao.h"
#include "features/tasks/application/task_repository_fixture.h"

namespace korvane {
namespace {

class QuickEditTest : public test::TaskRepositoryFixture
{
protected:
    QuickEditTest()
    {
        addProject(QStringLiteral("p1"), QStringLiteral("Работа"));
        // Both sections belong to p1, so a task can change its section while its project stays the
        // same.
        db().insert(db().sections(), SectionsCompanion::insert(QStringLiteral("s1"), QStringLiteral("p1"), QStringLiteral("Раздел")));
        db().insert(db().sections(), SectionsCompanion::insert(QStringLiteral("s2"), QStringLiteral("p1"), QStringLiteral("Другой")));
        // The person that "+Анна" resolves to; the assignee is then stored as the id user-2, not
        // as the name.
        ProfilesCompanion anna = ProfilesCompanion::insert(QStringLiteral("user-2"));
        anna.displayName = QStringLiteral("Анна");
        db().insert(db().profiles(), anna);
    }

    // A task of project p1, section s1, priority P2, due on 20 January without a
    // time, with the label "дом".
    void addEditedTask(const QString& id)
    {
        addTask(id, [&](TasksCompanion& task) {
            task.title = QStringLiteral("Старое");
            task.projectId = QStringLiteral("p1");
            task.sectionId = QStringLiteral("s1");
            task.priority = qint64(2);
            task.dueDate = at(2026, 1, 20);
        });
        db().taskDao().setTaskLabels(id, {QStringLiteral("дом")});
    }
};

TEST_F(QuickEditTest, ALineChangesOnlyWhatItNames)
{
    struct Case
    {
        const char* line;
        QString title;
        qint64 priority;
        QDateTime due;
        std::optional<QString> section;
        std::optional<QString> assignee;
        QStringList labels;
        // The expected words for what changed. A new title is not among them, and a value equal to
        // the stored one gives no word: "p2" on a task of priority 2 leaves the list empty.
        QStringList words;
    };
    const QStringList home{QStringLiteral("дом")};
    const QDateTime due = at(2026, 1, 20);
    const std::optional<QString> s1 = QStringLiteral("s1");
    // The task starts at priority 2, due 20 January, in s1, with the label "дом". A time alone
    // keeps the day, a label is added to those present, and "+me" becomes the user id passed to
    // the call. A section without its project and an unknown person change nothing, yet both are
    // taken out of the title.
    const Case cases[] = {
        {"Новое p3", QStringLiteral("Новое"), 3, due, s1, {}, home, {QStringLiteral("приоритет P3")}},
        {"Новое p2", QStringLiteral("Новое"), 2, due, s1, {}, home, {}},
        {"Новое", QStringLiteral("Новое"), 2, due, s1, {}, home, {}},
        {"Новое 18:30", QStringLiteral("Новое"), 2, at(2026, 1, 20, 18, 30), s1, {}, home, {QStringLiteral("дата")}},
        {"Новое @дом", QStringLiteral("Новое"), 2, due, s1, {}, home, {}},
        {"Новое @работа", QStringLiteral("Новое"), 2, due, s1, {}, {QStringLiteral("дом"), QStringLiteral("работа")},
         {QStringLiteral("метки")}},
        {"Новое /Другой", QStringLiteral("Новое"), 2, due, s1, {}, home, {}},
        {"Новое #Работа", QStringLiteral("Новое"), 2, due, s1, {}, home, {}},
        {"Новое #Работа/Другой", QStringLiteral("Новое"), 2, due, QStringLiteral("s2"), {}, home, {QStringLiteral("раздел")}},
        {"Новое +Анна", QStringLiteral("Новое"), 2, due, s1, QStringLiteral("user-2"), home, {QStringLiteral("исполнитель")}},
        {"Новое +me", QStringLiteral("Новое"), 2, due, s1, QStringLiteral("me-1"), home, {QStringLiteral("исполнитель")}},
        {"Новое +никто", QStringLiteral("Новое"), 2, due, s1, {}, home, {}},
        // Nothing left for a title: the whole line becomes the title.
        {"p1", QStringLiteral("p1"), 2, due, s1, {}, home, {}},
        {"  #Работа ", QStringLiteral("#Работа"), 2, due, s1, {}, home, {}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case edits a task of its own, so no change carries over to the next line of the
        // table.
        const QString id = QStringLiteral("t%1").arg(index++);
        addEditedTask(id);
        const QuickEditResult result = repository().applyQuickEditToTask(QString::fromUtf8(c.line), id, QStringLiteral("me-1"));
        const TaskEntry task = storedTask(id);
        EXPECT_EQ(result.title, c.title);
        // The returned task must be the row as stored after the edit, not the one read before it.
        EXPECT_EQ(result.task, task);
        EXPECT_EQ(result.changes, c.words);
        EXPECT_EQ(task.title, c.title);
        EXPECT_EQ(task.priority, c.priority);
        EXPECT_EQ(task.dueDate, c.due);
        EXPECT_EQ(task.projectId, QStringLiteral("p1"));
        EXPECT_EQ(task.sectionId, c.section);
        EXPECT_EQ(task.assigneeUserId, c.assignee);
        EXPECT_EQ(labelNamesOf(id), c.labels);
    }
}

TEST_F(QuickEditTest, AnotherProjectIsCreatedAndClearsTheSection)
{
    addEditedTask(QStringLiteral("t1"));
    const QuickEditResult result = repository().applyQuickEditToTask(QStringLiteral("Новое #Дача"), QStringLiteral("t1"),
                                                                     QStringLiteral("me-1"));
    // Only the project is reported, although the section is cleared along with it: s1 belongs to
    // p1 and cannot stay on a task of another project.
    EXPECT_EQ(result.changes, QStringList{QStringLiteral("проект")});
    const auto project = db().projectDao().findByName(QStringLiteral("Дача"));
    ASSERT_TRUE(project);
    EXPECT_EQ(storedTask(QStringLiteral("t1")).projectId, project->id);
    EXPECT_EQ(storedTask(QStringLiteral("t1")).sectionId, std::nullopt);
}

TEST_F(QuickEditTest, AFailedQuickEditChangesNothing)
{
    addEditedTask(QStringLiteral("t1"));
    const TaskEntry before = storedTask(QStringLiteral("t1"));
    // The title is over the column's limit, so the edit fails after the project
    // was resolved: the new project must go with it.
    const QString line = QString(300, QChar(u'а')) + QStringLiteral(" #Дача @новая p1");
    // The title alone is 300 letters long. The line also names a project, a label and a priority,
    // so the checks below show that none of these outlives the failure.
    EXPECT_ANY_THROW(repository().applyQuickEditToTask(line, QStringLiteral("t1"), QStringLiteral("me-1")));
    EXPECT_EQ(storedTask(QStringLiteral("t1")), before);
    EXPECT_FALSE(db().projectDao().findByName(QStringLiteral("Дача")));
    EXPECT_EQ(labelNamesOf(QStringLiteral("t1")), QStringList{QStringLiteral("дом")});
    // The failed edit must leave no entries behind either, just as it leaves no rows.
    EXPECT_TRUE(takeEntries().isEmpty());
}

TEST_F(QuickEditTest, AMissingTaskIsReportedAsGone)
{
    // Without a task there is nothing to apply the line to: it comes back trimmed but whole, with
    // "p1" still in the title, and the empty task tells the caller that the row is gone.
    const QuickEditResult result = repository().applyQuickEditToTask(QStringLiteral(" Новое p1 "), QStringLiteral("missing"),
                                                                     std::nullopt);
    EXPECT_EQ(result, (QuickEditResult{QStringLiteral("Новое p1"), std::nullopt, {}}));
    EXPECT_TRUE(takeEntries().isEmpty());
}

} // namespace
} // namespace korvane
