/*
 * Tests the project DAO from listing and lookup to creation, update, deletion and duplication. A
 * base fixture seeds five projects, and two derived fixtures add the rows or helpers that the
 * delete and duplicate tests need. Rows are seeded by direct inserts and the upload queue is then
 * emptied, so the entries a test reads from the queue are those its own DAO calls produced. The
 * queue serves as evidence twice over: its size shows how many rows were written, and a shared
 * transaction id shows that they were written together. One test opens separate connections to a
 * file on disk to let two writers race.
 */
#include "database/daos/project_dao.h"
#include "database/sqlite/database_error.h"
#include "shared/backend/current_user.h"
#include "parallel_connections.h"
#include "support/database_fixture.h"
#include "support/test_values.h"

#include <QJsonObject>

#include <sqlite3.h>

#include <barrier>
#include <chrono>
#include <thread>

namespace korvane {
namespace {

using test::kLongAgo;

// Holds three active and two archived projects, with sort orders, names and update times chosen so
// that each list has one definite order.
class ProjectDaoTest : public test::DatabaseFixture
{
protected:
    // The user id is cleared first so that tests start with nobody signed in, whatever ran before.
    // The inserts bypass the DAO, so the seeded projects have no owner membership.
    ProjectDaoTest()
    {
        setCurrentUserId(std::nullopt);
        addProject(QStringLiteral("p-work"), QStringLiteral("Работа"), 1);
        addProject(QStringLiteral("p-home"), QStringLiteral("Дом"), 0);
        addProject(QStringLiteral("p-car"), QStringLiteral("Авто"), 1);
        addProject(QStringLiteral("p-old"), QStringLiteral("Старый архив"), 0, true, kLongAgo);
        addProject(QStringLiteral("p-new"), QStringLiteral("Новый архив"), 5, true, kLongAgo.addDays(1));
        clearQueue();
    }
    ~ProjectDaoTest() override { setCurrentUserId(std::nullopt); }

    ProjectDao& dao() { return db().projectDao(); }

    // Writes the row directly, with none of the trimming or the check for an existing name that
    // createProject does. The default time lies far back, so a stamp made during a test is plainly
    // later.
    void addProject(const QString& id, const QString& name, qint64 sortOrder = 0, bool archived = false,
                    const QDateTime& updatedAt = kLongAgo)
    {
        ProjectsCompanion row = ProjectsCompanion::insert(id, name);
        row.sortOrder = sortOrder;
        row.isArchived = archived;
        row.createdAt = kLongAgo;
        row.updatedAt = updatedAt;
        db().insert(db().projects(), row);
    }

    // Takes the waiting entries as one batch and marks it complete. The large limit is there so
    // that one call is enough for what these tests write.
    void clearQueue()
    {
        if (const auto batch = sync().nextCrudBatch(100000))
            sync().complete(*batch);
    }

    // Looks at the queue without completing the batch, so the entries stay there and a test can
    // read them again. No batch at all becomes an empty list.
    QList<CrudEntry> queued()
    {
        const auto batch = sync().nextCrudBatch(100000);
        return batch ? batch->entries : QList<CrudEntry>();
    }

    std::optional<ProjectEntry> project(const QString& id)
    {
        return db().selectOne(db().projects(), QStringLiteral("WHERE id = ?"), {id});
    }

    QList<ProjectMemberEntry> membersOf(const QString& projectId)
    {
        return db().select(db().projectMembers(), QStringLiteral("WHERE project_id = ?"), {projectId});
    }

    static QStringList idsOf(const QList<ProjectEntry>& projects)
    {
        QStringList ids;
        for (const ProjectEntry& entry : projects)
            ids << entry.id;
        return ids;
    }

    // Compares each entry with the first one. An empty list passes without a check, so tests that
    // use this also check the number of entries.
    static void expectOneTransaction(const QList<CrudEntry>& entries)
    {
        for (const CrudEntry& entry : entries)
            EXPECT_EQ(entry.transactionId, entries.first().transactionId) << entry.table.toStdString();
    }
};

TEST_F(ProjectDaoTest, ListQueriesReturnTheirRowsInTheirOrder)
{
    const auto active = dao().watchActiveProjects();
    const auto archived = dao().watchArchivedProjects();
    const auto one = dao().watchById(QStringLiteral("p-car"));
    const auto missing = dao().watchById(QStringLiteral("missing"));
    test::drainEvents();

    // Active projects go by sort order and then by name: "Дом" has 0, while "Авто" and "Работа"
    // share 1. Archived ones go by update time, newest first, and "p-new" is a day later than
    // "p-old".
    EXPECT_EQ(idsOf(active->value().value()), (QStringList{"p-home", "p-car", "p-work"}));
    EXPECT_EQ(idsOf(archived->value().value()), (QStringList{"p-new", "p-old"}));
    ASSERT_TRUE(one->value().value().has_value());
    EXPECT_EQ(one->value().value()->name, QStringLiteral("Авто"));
    EXPECT_FALSE(missing->value().value().has_value());

    // An update with no field still moves updated_at, and with it the archived order.
    dao().updateProject(QStringLiteral("p-old"), {});
    // Archiving has to move the project from one watched list to the other, and the same write
    // must reach the watcher of that single row.
    dao().updateProject(QStringLiteral("p-car"), {.isArchived = true});
    test::drainEvents();
    EXPECT_EQ(idsOf(active->value().value()), (QStringList{"p-home", "p-work"}));
    EXPECT_EQ(archived->value().value().size(), 3);
    // Both "p-old" and "p-car" were stamped just now, so "p-new" drops to the end. Which of those
    // two comes first is left unchecked, as their stamps may be equal.
    EXPECT_EQ(archived->value().value().last().id, QStringLiteral("p-new"));
    EXPECT_TRUE(one->value().value()->isArchived);
}

TEST_F(ProjectDaoTest, FindByNameIsExactAfterTrimmingAndIncludesArchived)
{
    struct Case
    {
        const char* name;
        std::optional<QString> expected;
    };
    // Spaces and tabs around the name are ignored, but letter case counts and a part of a name is
    // not enough. An archived project is found like any other.
    const QList<Case> cases{
        {"Работа", QStringLiteral("p-work")},
        {"  Работа\t", QStringLiteral("p-work")},
        {"работа", std::nullopt},
        {"Старый архив", QStringLiteral("p-old")},
        {"Раб", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = dao().findByName(QString::fromUtf8(c.name));
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.expected);
    }
}

TEST_F(ProjectDaoTest, FindByIdsIsDistinctAndSplitsLongLists)
{
    EXPECT_TRUE(dao().findByIds({}).isEmpty());

    QStringList duplicates{QStringLiteral("p-car"), QStringLiteral("p-car"), QStringLiteral("p-old"),
                           QStringLiteral("missing")};
    QStringList found = idsOf(dao().findByIds(duplicates));
    // Sorting here means the test asks only for the right rows, each once, and not for an order.
    found.sort();
    EXPECT_EQ(found, (QStringList{"p-car", "p-old"}));

    // More ids than one statement may bind under the limit of older SQLite builds.
    sqlite3_limit(db().connection().handle(), SQLITE_LIMIT_VARIABLE_NUMBER, 999);
    // The lowered limit applies to this connection and allows 999 bound values per statement, so
    // the 2502 ids below need at least three statements.
    QStringList many;
    for (int i = 0; i < 2500; ++i)
        many << QStringLiteral("unknown-%1").arg(i);
    // One real id sits in the middle and one at the very end, so a lookup that stopped after its
    // first piece would miss both.
    many.insert(1234, QStringLiteral("p-home"));
    many << QStringLiteral("p-work");
    found = idsOf(dao().findByIds(many));
    found.sort();
    EXPECT_EQ(found, (QStringList{"p-home", "p-work"}));
}

TEST_F(ProjectDaoTest, CreateProjectReturnsAnExistingProjectOfTheTrimmedNameWithoutWriting)
{
    setCurrentUserId(QStringLiteral("user-1"));
    // The trimmed name is already taken, so the id of the existing project comes back. The
    // signed-in user does not gain a membership either, as the empty queue shows.
    EXPECT_EQ(dao().createProject(QStringLiteral("  Работа  ")), QStringLiteral("p-work"));
    // An archived project counts as existing too, and the colour, favourite and event options
    // passed here must not touch it.
    EXPECT_EQ(dao().createProjectWithOptions(QStringLiteral("Старый архив"), QStringLiteral("#000000"), true, true),
              QStringLiteral("p-old"));
    EXPECT_TRUE(queued().isEmpty());
    const ProjectEntry archived = *project(QStringLiteral("p-old"));
    EXPECT_EQ(archived.color, QStringLiteral("#33C3B8"));
    EXPECT_FALSE(archived.isFavorite);
    EXPECT_TRUE(archived.isArchived);

    // The match is case-sensitive, so a lower-case spelling is a different name and makes a second
    // project.
    const QString lowerCase = dao().createProject(QStringLiteral("работа"));
    EXPECT_NE(lowerCase, QStringLiteral("p-work"));
    EXPECT_EQ(project(lowerCase)->name, QStringLiteral("работа"));
}

TEST_F(ProjectDaoTest, NewProjectTakesItsOwnerAndOwnerMembershipInOneTransaction)
{
    struct Case
    {
        const char* name;
        std::optional<QString> signedIn;
        std::optional<QString> ownerArgument;
        std::optional<QString> expectedOwner;
    };
    // An owner passed as an argument takes precedence over the signed-in user. With neither, the
    // project has no owner and no membership row is written.
    const QList<Case> cases{
        {"nobody signed in", std::nullopt, std::nullopt, std::nullopt},
        {"signed-in user", QStringLiteral("user-1"), std::nullopt, QStringLiteral("user-1")},
        {"owner passed in wins", QStringLiteral("user-1"), QStringLiteral("user-2"), QStringLiteral("user-2")},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCurrentUserId(c.signedIn);
        // Each round counts its own entries, so those of the round before have to be gone.
        clearQueue();
        // Taken before the call to give the creation stamp a lower bound, since its exact value
        // cannot be known in advance.
        const QDateTime before = QDateTime::currentDateTime();
        // The running number keeps the names distinct. A repeated name would return the earlier
        // project instead of creating one.
        const QString id = dao().createProject(QStringLiteral(" Новый %1 ").arg(++number), c.ownerArgument);

        const ProjectEntry created = *project(id);
        EXPECT_EQ(created.name, QStringLiteral("Новый %1").arg(number));
        EXPECT_EQ(created.color, QStringLiteral("#33C3B8"));
        EXPECT_FALSE(created.isFavorite || created.isArchived || created.isEvent);
        EXPECT_EQ(created.sortOrder, 0);
        EXPECT_EQ(created.userId, c.expectedOwner);
        EXPECT_EQ(created.createdAt, created.updatedAt);
        EXPECT_GE(created.createdAt, before);

        const QList<ProjectMemberEntry> members = membersOf(id);
        if (c.expectedOwner) {
            ASSERT_EQ(members.size(), 1);
            EXPECT_EQ(members.first().userId, *c.expectedOwner);
            EXPECT_EQ(members.first().role, QStringLiteral("owner"));
        } else {
            EXPECT_TRUE(members.isEmpty());
        }
        const QList<CrudEntry> entries = queued();
        // One entry for the project, and a second for the owner's membership when there is an
        // owner.
        EXPECT_EQ(entries.size(), c.expectedOwner ? 2 : 1);
        expectOneTransaction(entries);
    }
}

TEST_F(ProjectDaoTest, CreateWithOptionsAppliesThemToANewProject)
{
    // The name is not in use, so unlike the call for an existing project the options take effect
    // here.
    const QString id = dao().createProjectWithOptions(QStringLiteral("Отпуск"), QStringLiteral("#112233"), true, true);
    const ProjectEntry created = *project(id);
    EXPECT_EQ(created.color, QStringLiteral("#112233"));
    EXPECT_TRUE(created.isFavorite);
    EXPECT_TRUE(created.isEvent);
    EXPECT_FALSE(created.isArchived);
}

TEST_F(ProjectDaoTest, ATooLongNameWritesNeitherProjectNorMembership)
{
    // With a user signed in, a successful creation would also write a membership, so both tables
    // are at stake when the name is refused.
    setCurrentUserId(QStringLiteral("user-1"));
    // 81 characters are refused, while the duplicate tests store names of exactly 80. A name of
    // spaces is empty once trimmed and is refused as well.
    EXPECT_THROW(dao().createProject(QString(81, QChar(u'ж'))), InvalidDataError);
    EXPECT_THROW(dao().createProject(QStringLiteral("   ")), InvalidDataError);
    EXPECT_TRUE(queued().isEmpty());
    EXPECT_TRUE(db().select(db().projectMembers()).isEmpty());
}

TEST_F(ProjectDaoTest, ConcurrentCreationsOfOneNameMakeOneProject)
{
    test::TempDatabaseDir dir;
    {
        // The schema is built once and this connection is closed again before the writers open the
        // file.
        test::FileDatabase prepared(dir.path());
    }
    std::barrier inStep(2); // both writers create the same name at the same moment
    // Each writer uses its own connection, so a lock inside one database object could not keep
    // them apart. The look for an existing name and the insert must hold together across
    // connections.
    test::runOnParallelConnections(dir.path(), 2, [&](KorvaneDatabase& database, int) {
        try {
            for (int i = 0; i < 100; ++i) {
                // Waits until both writers have reached the same round. Without it one could run
                // ahead, and the other would simply find names that were long since saved.
                inStep.arrive_and_wait();
                database.projectDao().createProject(QStringLiteral("Проект %1").arg(i));
            }
        } catch (...) {
            // Counts as an arrival for the current round and lowers the number expected in later
            // ones. The exception is then passed on, so that the helper can rethrow it in the
            // test's own thread.
            inStep.arrive_and_drop(); // the other writer must not wait for this one
            throw;
        }
    });
    test::FileDatabase check(dir.path());
    // Two writers make 200 calls for 100 names, so each name must have ended up in one row. The
    // count is read through a fresh connection.
    EXPECT_EQ(check.database->select(check.database->projects()).size(), 100);
}

TEST_F(ProjectDaoTest, UpdateWritesOnlyTheGivenFieldsAndAlwaysStamps)
{
    struct Case
    {
        const char* name;
        ProjectChanges changes;
        std::function<void(ProjectEntry&)> expectedEdit;
    };
    // Each case pairs the changes handed to the DAO with the same edit on an entry in memory, so
    // the whole row can be compared and an unwanted change to another field shows up.
    const QList<Case> cases{
        {"nothing but the stamp", {}, [](ProjectEntry&) {}},
        {"name trimmed", {.name = QStringLiteral("  Дача ")}, [](ProjectEntry& p) { p.name = QStringLiteral("Дача"); }},
        {"colour", {.color = QStringLiteral("#ABCDEF")}, [](ProjectEntry& p) { p.color = QStringLiteral("#ABCDEF"); }},
        {"favourite and event", {.isFavorite = true, .isEvent = true},
         [](ProjectEntry& p) {
             p.isFavorite = true;
             p.isEvent = true;
         }},
        {"archive", {.isArchived = true}, [](ProjectEntry& p) { p.isArchived = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run on one row after another without a reset, so the expected entry is read
        // afresh each time and carries the edits made before it.
        ProjectEntry expected = *project(QStringLiteral("p-home"));
        const QDateTime before = QDateTime::currentDateTime();
        EXPECT_EQ(dao().updateProject(QStringLiteral("p-home"), c.changes), 1);
        const ProjectEntry updated = *project(QStringLiteral("p-home"));
        EXPECT_GE(updated.updatedAt, before);
        c.expectedEdit(expected);
        // The stamp was only checked against a lower bound, so the real value is copied over
        // before the entries are compared as a whole.
        expected.updatedAt = updated.updatedAt;
        EXPECT_EQ(updated, expected);
    }
    // The return value is the number of rows changed, and an unknown id gives 0 instead of an
    // error.
    EXPECT_EQ(dao().updateProject(QStringLiteral("missing"), {.name = QStringLiteral("Х")}), 0);
}

// Surrounds "p-work" with live, completed and already deleted rows, and gives "p-home" rows of its
// own that a deletion must leave alone.
class ProjectDeleteTest : public ProjectDaoTest
{
protected:
    // Runs after the base constructor has inserted the projects these rows refer to, and empties
    // the queue again because these inserts fill it too.
    void SetUp() override
    {
        addSection(QStringLiteral("s-live"), QStringLiteral("p-work"), std::nullopt);
        addSection(QStringLiteral("s-deleted"), QStringLiteral("p-work"), kLongAgo);
        addSection(QStringLiteral("s-other"), QStringLiteral("p-home"), std::nullopt);
        addTask(QStringLiteral("t-open"), QStringLiteral("p-work"), QStringLiteral("s-live"), std::nullopt);
        // Completed is not deleted: this task has no deletion time and must be taken along with
        // the open one.
        addTask(QStringLiteral("t-done"), QStringLiteral("p-work"), std::nullopt, std::nullopt, true);
        addTask(QStringLiteral("t-deleted"), QStringLiteral("p-work"), QStringLiteral("s-live"), kLongAgo);
        addTask(QStringLiteral("t-other"), QStringLiteral("p-home"), QStringLiteral("s-other"), std::nullopt);
        addNote(QStringLiteral("n-live"), QStringLiteral("p-work"), std::nullopt);
        addNote(QStringLiteral("n-old"), QStringLiteral("p-work"), kLongAgo);
        addNote(QStringLiteral("n-other"), QStringLiteral("p-home"), std::nullopt);
        db().insert(db().projectMembers(),
                    ProjectMembersCompanion::insert(QStringLiteral("m1"), QStringLiteral("p-work"), QStringLiteral("u1")));
        clearQueue();
    }

    // The id doubles as the name. A deletion time makes the section a hidden row that is still in
    // the table.
    void addSection(const QString& id, const QString& projectId, std::optional<QDateTime> deletedAt)
    {
        SectionsCompanion row = SectionsCompanion::insert(id, projectId, id);
        row.deletedAt = deletedAt;
        db().insert(db().sections(), row);
    }

    // The old update time lets a test tell a row that was stamped during the deletion from one
    // that was left alone.
    void addTask(const QString& id, const QString& projectId, std::optional<QString> sectionId,
                 std::optional<QDateTime> deletedAt, bool completed = false)
    {
        TasksCompanion row = TasksCompanion::insert(id, id);
        row.projectId = projectId;
        row.sectionId = sectionId;
        row.deletedAt = deletedAt;
        row.isCompleted = completed;
        row.updatedAt = kLongAgo;
        db().insert(db().tasks(), row);
    }

    void addNote(const QString& id, const QString& projectId, std::optional<QDateTime> deletedAt)
    {
        ProjectPinnedInfoCompanion row = ProjectPinnedInfoCompanion::insert(id, projectId);
        row.body = QStringLiteral("Заметка");
        row.deletedAt = deletedAt;
        row.updatedAt = kLongAgo;
        db().insert(db().projectPinnedInfo(), row);
    }

    // Dereferences the result at once, so the row must exist. That holds for deleted tasks and
    // notes, which keep their rows and only get a deletion time.
    TaskEntry task(const QString& id) { return *db().selectOne(db().tasks(), QStringLiteral("WHERE id = ?"), {id}); }
    ProjectPinnedInfoEntry note(const QString& id)
    {
        return *db().selectOne(db().projectPinnedInfo(), QStringLiteral("WHERE id = ?"), {id});
    }
};

TEST_F(ProjectDeleteTest, DeleteTakesLiveTasksPinnedNoteAndSectionsInOneTransaction)
{
    dao().deleteProject(QStringLiteral("p-work"));

    EXPECT_FALSE(project(QStringLiteral("p-work")).has_value());
    const TaskEntry open = task(QStringLiteral("t-open"));
    ASSERT_TRUE(open.deletedAt.has_value());
    // The time found on this task becomes the reference for the other tasks and notes, since one
    // deletion must give all the rows it marks the same stamp.
    const QDateTime stamp = *open.deletedAt;
    EXPECT_GT(stamp, kLongAgo);
    EXPECT_EQ(open.updatedAt, stamp);
    EXPECT_EQ(open.sectionId, QStringLiteral("s-live")) << "deleted tasks keep their project and section ids";
    EXPECT_EQ(open.projectId, QStringLiteral("p-work"));
    EXPECT_EQ(task(QStringLiteral("t-done")).deletedAt, stamp);

    // A task deleted before keeps the time it was deleted.
    EXPECT_EQ(task(QStringLiteral("t-deleted")).deletedAt, kLongAgo);
    EXPECT_EQ(task(QStringLiteral("t-deleted")).updatedAt, kLongAgo);

    // The pinned note goes with its project; one deleted before keeps its time.
    EXPECT_EQ(note(QStringLiteral("n-live")).deletedAt, stamp);
    EXPECT_EQ(note(QStringLiteral("n-live")).updatedAt, stamp);
    EXPECT_EQ(note(QStringLiteral("n-old")).deletedAt, kLongAgo);
    EXPECT_EQ(note(QStringLiteral("n-other")).deletedAt, std::nullopt);

    QStringList sections;
    for (const SectionEntry& section : db().select(db().sections()))
        sections << section.id;
    // Sections are removed outright, unlike tasks and notes, and that includes the one already
    // marked as deleted. Only the section of the other project is left.
    EXPECT_EQ(sections, QStringList{"s-other"});
    EXPECT_EQ(task(QStringLiteral("t-other")).deletedAt, std::nullopt);
    EXPECT_EQ(membersOf(QStringLiteral("p-work")).size(), 1) << "memberships stay";

    // The task and the note deleted earlier are not rewritten, so they add no entries to the count
    // below.
    const QList<CrudEntry> entries = queued();
    // Two tasks, one note, two sections, the project.
    EXPECT_EQ(entries.size(), 6);
    expectOneTransaction(entries);
}

TEST_F(ProjectDeleteTest, DeletingAgainRestampsNothing)
{
    dao().deleteProject(QStringLiteral("p-work"));
    const TaskEntry first = task(QStringLiteral("t-open"));
    clearQueue();
    std::this_thread::sleep_for(std::chrono::milliseconds(5)); // a later call has a later clock
    dao().deleteProject(QStringLiteral("p-work"));
    // The whole entry is compared, so a new deletion or update time would fail the test. The
    // project row is gone by now, and a second call has nothing left to write or to upload.
    EXPECT_EQ(task(QStringLiteral("t-open")), first);
    EXPECT_TRUE(queued().isEmpty());
}

TEST_F(ProjectDeleteTest, DeletingAnEmptyProjectRemovesOnlyItsRow)
{
    // This project has no tasks, notes or sections, so the single entry is the removal of the
    // project row itself.
    dao().deleteProject(QStringLiteral("p-car"));
    const QList<CrudEntry> entries = queued();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().table, QStringLiteral("projects"));
    EXPECT_EQ(entries.first().op, CrudEntry::Op::Delete);
}

// Adds helpers for trying many source names in one test, each against its own set of names already
// in use.
class ProjectDuplicateTest : public ProjectDaoTest
{
protected:
    // The empty condition selects every row. The seeded projects have to go because their names
    // could collide with the candidates, and because the source id is used again for each case.
    void clearProjects()
    {
        db().deleteWhere(db().projects(), {});
        db().deleteWhere(db().projectMembers(), {});
    }

    // Returns the name the DAO gave to the copy of a project called sourceName while the names in
    // taken are in use. If no copy can be read back, a marker text is returned that matches no
    // expected name.
    QString nameOfCopy(const QString& sourceName, const QStringList& taken)
    {
        clearProjects();
        addProject(QStringLiteral("source"), sourceName);
        for (const QString& name : taken)
            addProject(QStringLiteral("taken-") + name, name);
        const QString copyId = dao().duplicateProject(QStringLiteral("source"));
        const auto copy = project(copyId);
        return copy ? copy->name : QStringLiteral("<no copy>");
    }
};

TEST_F(ProjectDuplicateTest, CopyNameTakesTheFirstFreeCandidateAndAlwaysFits)
{
    const QString home = QStringLiteral("Дом");
    // Eight characters long, so within 80 it leaves 72 for the source name. With " 2" added it
    // takes ten and leaves 70.
    const QString copy = QStringLiteral(" (копия)");
    // 75 + 8 = 83 characters would be too long, so the source part is cut to 72, or to 70 when the
    // copy is numbered.
    const QString longName(75, QChar(u'Ж'));
    // The 72nd character is the space. Cutting there would leave it in front of the one that
    // begins the suffix, so it is dropped and 71 letters remain.
    const QString spaced = QString(71, QChar(u'А')) + QStringLiteral(" Б") + QString(4, QChar(u'Б'));
    // The emoji takes two UTF-16 units, at positions 72 and 73. A plain cut at 72 would keep half
    // of it, so the cut moves back to 71.
    const QString emoji = QString(71, QLatin1Char('a')) + QStringLiteral("😀bbbb");
    // The plain copy name and the numbers 2 to 50 make fifty taken names, so the search must carry
    // on to 51. There is no copy numbered 1.
    QStringList allFifty{home + copy};
    for (int i = 2; i <= 50; ++i)
        allFifty << home + copy + QStringLiteral(" %1").arg(i);

    struct Case
    {
        const char* name;
        QString source;
        QStringList taken;
        QString expected;
    };
    const QList<Case> cases{
        {"first copy", home, {}, home + copy},
        {"second copy", home, {home + copy}, home + copy + QStringLiteral(" 2")},
        {"third copy", home, {home + copy, home + copy + QStringLiteral(" 2")}, home + copy + QStringLiteral(" 3")},
        {"all fifty taken", home, allFifty, home + copy + QStringLiteral(" 51")},
        {"long name is shortened", longName, {}, QString(72, QChar(u'Ж')) + copy},
        {"long name, numbered", longName, {QString(72, QChar(u'Ж')) + copy},
         QString(70, QChar(u'Ж')) + copy + QStringLiteral(" 2")},
        {"cut at a space drops it", spaced, {}, QString(71, QChar(u'А')) + copy},
        {"cut never splits a character", emoji, {}, QString(71, QLatin1Char('a')) + copy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = nameOfCopy(c.source, c.taken);
        EXPECT_EQ(name, c.expected);
        // The size counts UTF-16 units, the same measure in which the cases above are built.
        EXPECT_LE(name.size(), 80);
    }
}

TEST_F(ProjectDuplicateTest, MissingSourceGivesEmptyIdAndWritesNothing)
{
    // An unknown source is reported through the empty id and not by an exception, so callers have
    // to check for it.
    EXPECT_EQ(dao().duplicateProject(QStringLiteral("missing")), QString());
    EXPECT_TRUE(queued().isEmpty());
}

TEST_F(ProjectDuplicateTest, CopiesLiveSectionsTasksLabelsAndCheckItemsUnderNewIds)
{
    setCurrentUserId(QStringLiteral("me"));
    // Only the fields set here are written; the name stays "Дом". The values differ from those a
    // new project gets, so a copy that fell back to the defaults would be noticed.
    db().update(db().projects(),
                [] {
                    ProjectsCompanion c;
                    c.color = QStringLiteral("#445566");
                    c.isFavorite = true;
                    c.isEvent = true;
                    c.sortOrder = qint64(7);
                    return c;
                }(),
                QStringLiteral("id = ?"), {QStringLiteral("p-home")});

    SectionsCompanion live = SectionsCompanion::insert(QStringLiteral("s1"), QStringLiteral("p-home"), QStringLiteral("Кухня"));
    live.sortOrder = qint64(2);
    live.isCollapsed = true;
    db().insert(db().sections(), live);
    SectionsCompanion gone = SectionsCompanion::insert(QStringLiteral("s2"), QStringLiteral("p-home"), QStringLiteral("Старое"));
    // Deleted sections are not copied, which leaves the live task placed in this one without a
    // section to go to.
    gone.deletedAt = kLongAgo;
    db().insert(db().sections(), gone);

    const QDateTime due(QDate(2025, 3, 30), QTime(10, 0));
    // Fills in many fields, so that the comparison of whole entries further down can catch a field
    // that the copy loses.
    TasksCompanion full = TasksCompanion::insert(QStringLiteral("t1"), QStringLiteral("Полная"));
    full.projectId = QStringLiteral("p-home");
    full.sectionId = QStringLiteral("s1");
    full.note = QStringLiteral("заметка");
    full.dueDate = due;
    full.deadline = due.addDays(2);
    full.reminderAt = due.addSecs(-3600);
    full.recurrenceRule = QStringLiteral("every day");
    full.priority = qint64(1);
    full.sortOrder = qint64(9);
    full.location = QStringLiteral("Берлин");
    full.endsAt = due.addSecs(7200);
    full.feeAmount = qint64(1500);
    full.feeCurrency = QStringLiteral("EUR");
    full.assigneeUserId = QStringLiteral("someone");
    // A revision above 1, together with an assignee and an updater, shows that the copy drops the
    // history of the source task.
    full.revision = qint64(6);
    full.updatedByUserId = QStringLiteral("someone");
    full.userId = QStringLiteral("author");
    db().insert(db().tasks(), full);
    // The task itself is live although its section is deleted, so it must be copied, only without
    // a section.
    TasksCompanion inDeletedSection = TasksCompanion::insert(QStringLiteral("t2"), QStringLiteral("В удалённом разделе"));
    inDeletedSection.projectId = QStringLiteral("p-home");
    inDeletedSection.sectionId = QStringLiteral("s2");
    db().insert(db().tasks(), inDeletedSection);
    TasksCompanion deleted = TasksCompanion::insert(QStringLiteral("t3"), QStringLiteral("Удалённая"));
    deleted.projectId = QStringLiteral("p-home");
    deleted.deletedAt = kLongAgo;
    db().insert(db().tasks(), deleted);
    // Completion and archiving belong to the content of a task and have to survive the copy, along
    // with the original completion time.
    TasksCompanion done = TasksCompanion::insert(QStringLiteral("t4"), QStringLiteral("Сделанная"));
    done.projectId = QStringLiteral("p-home");
    done.isCompleted = true;
    done.isArchived = true;
    done.completedAt = kLongAgo;
    db().insert(db().tasks(), done);

    // Two labels hang on the live task and one on the deleted task "t3", whose link must not be
    // copied.
    const QList<QStringList> links{{"tl1", "t1", "l1"}, {"tl2", "t1", "l2"}, {"tl3", "t3", "l1"}};
    for (const QStringList& link : links)
        db().insert(db().taskLabels(), TaskLabelsCompanion::insert(link[0], link[1], link[2]));
    TaskCheckItemsCompanion item = TaskCheckItemsCompanion::insert(QStringLiteral("c1"), QStringLiteral("t1"), QStringLiteral("Шаг"));
    item.isCompleted = true;
    item.sortOrder = qint64(3);
    item.priority = qint64(2);
    item.dueDate = due;
    item.userId = QStringLiteral("author");
    db().insert(db().taskCheckItems(), item);
    // Two kinds of check item must stay behind: a deleted one on a live task, and a live one on a
    // deleted task.
    TaskCheckItemsCompanion deletedItem = TaskCheckItemsCompanion::insert(QStringLiteral("c2"), QStringLiteral("t1"), QStringLiteral("Удалённый шаг"));
    deletedItem.deletedAt = kLongAgo;
    db().insert(db().taskCheckItems(), deletedItem);
    db().insert(db().taskCheckItems(),
                TaskCheckItemsCompanion::insert(QStringLiteral("c3"), QStringLiteral("t3"), QStringLiteral("Шаг удалённой")));
    // The rows prepared above are queued as well and would spoil the count of what the copy
    // writes.
    clearQueue();

    const QDateTime before = QDateTime::currentDateTime();
    const QString copyId = dao().duplicateProject(QStringLiteral("p-home"));
    ASSERT_FALSE(copyId.isEmpty());

    const ProjectEntry copy = *project(copyId);
    EXPECT_EQ(copy.name, QStringLiteral("Дом (копия)"));
    EXPECT_EQ(copy.color, QStringLiteral("#445566"));
    EXPECT_TRUE(copy.isFavorite && copy.isEvent);
    EXPECT_FALSE(copy.isArchived);
    EXPECT_EQ(copy.sortOrder, 7);
    EXPECT_EQ(copy.userId, QStringLiteral("me"));
    // The creation time of the copied project serves as the reference: its section and the fully
    // filled task must carry the same stamp.
    const QDateTime stamp = copy.createdAt;
    EXPECT_GE(stamp, before);
    EXPECT_EQ(copy.updatedAt, stamp);
    ASSERT_EQ(membersOf(copyId).size(), 1);
    EXPECT_EQ(membersOf(copyId).first().role, QStringLiteral("owner"));

    const QList<SectionEntry> sections = db().select(db().sections(), QStringLiteral("WHERE project_id = ?"), {copyId});
    ASSERT_EQ(sections.size(), 1);
    const SectionEntry section = sections.first();
    EXPECT_NE(section.id, QStringLiteral("s1"));
    EXPECT_EQ(section.name, QStringLiteral("Кухня"));
    EXPECT_EQ(section.sortOrder, 2);
    EXPECT_TRUE(section.isCollapsed);
    EXPECT_EQ(section.userId, QStringLiteral("me"));
    EXPECT_EQ(section.createdAt, stamp);

    // The copies have new ids that are not known here, so they are looked up by title, which is
    // unique among these tasks.
    QHash<QString, TaskEntry> tasks;
    for (const TaskEntry& task : db().select(db().tasks(), QStringLiteral("WHERE project_id = ?"), {copyId}))
        tasks.insert(task.title, task);
    ASSERT_EQ(tasks.size(), 3) << "the deleted task is not copied";
    const TaskEntry fullCopy = tasks.value(QStringLiteral("Полная"));
    // Starts from the source task and changes only what the copy is meant to change. Every other
    // field, such as the dates, recurrence, fee and note, must then be equal.
    TaskEntry expected = *db().selectOne(db().tasks(), QStringLiteral("WHERE id = 't1'"));
    expected.id = fullCopy.id;
    expected.projectId = copyId;
    expected.sectionId = section.id;
    expected.userId = QStringLiteral("me");
    // The assignee and the last updater are not carried over, and the revision restarts at 1 in
    // place of 6.
    expected.assigneeUserId = std::nullopt;
    expected.updatedByUserId = std::nullopt;
    expected.revision = 1;
    expected.createdAt = stamp;
    expected.updatedAt = stamp;
    EXPECT_EQ(fullCopy, expected);
    // The section was not copied, so the task gets none. Keeping the old id would tie it to a
    // section of the source project.
    EXPECT_EQ(tasks.value(QStringLiteral("В удалённом разделе")).sectionId, std::nullopt);
    const TaskEntry doneCopy = tasks.value(QStringLiteral("Сделанная"));
    EXPECT_TRUE(doneCopy.isCompleted && doneCopy.isArchived);
    EXPECT_EQ(doneCopy.completedAt, kLongAgo);

    QStringList labels;
    for (const TaskLabelEntry& link :
         db().select(db().taskLabels(), QStringLiteral("WHERE task_id = ? ORDER BY label_id"), {fullCopy.id}))
        labels << link.labelId;
    EXPECT_EQ(labels, (QStringList{"l1", "l2"}));
    // Three links from before plus two new ones. The link of the deleted task has no counterpart.
    EXPECT_EQ(db().select(db().taskLabels()).size(), 5);

    // Finds the copied item by the new project's id, so the copy must carry that id even though
    // none was set on the source item here.
    const QList<TaskCheckItemEntry> items =
        db().select(db().taskCheckItems(), QStringLiteral("WHERE project_id = ?"), {copyId});
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().taskId, fullCopy.id);
    EXPECT_EQ(items.first().title, QStringLiteral("Шаг"));
    EXPECT_TRUE(items.first().isCompleted);
    EXPECT_EQ(items.first().sortOrder, 3);
    EXPECT_EQ(items.first().priority, 2);
    EXPECT_EQ(items.first().dueDate, due);
    EXPECT_EQ(items.first().userId, QStringLiteral("me"));
    EXPECT_EQ(items.first().deletedAt, std::nullopt);
    // Three items from before plus the one copy.
    EXPECT_EQ(db().select(db().taskCheckItems()).size(), 4);

    // Project, owner, section, three tasks, two links, one item.
    const QList<CrudEntry> entries = queued();
    // 1 + 1 + 1 + 3 + 2 + 1 = 9. Being in one transaction, they cannot be uploaded or undone piece
    // by piece.
    EXPECT_EQ(entries.size(), 9);
    expectOneTransaction(entries);

    // The source is left as it was.
    EXPECT_EQ(db().select(db().tasks(), QStringLiteral("WHERE project_id = 'p-home'")).size(), 4);
}

TEST_F(ProjectDuplicateTest, AProjectWithOnlyDeletedTasksIsCopiedWithItsSections)
{
    // The section is live and the only task is deleted, so the copy has a section to write but no
    // tasks, and hence no labels or items to look up.
    db().insert(db().sections(), SectionsCompanion::insert(QStringLiteral("s1"), QStringLiteral("p-home"), QStringLiteral("Кухня")));
    TasksCompanion deleted = TasksCompanion::insert(QStringLiteral("t1"), QStringLiteral("Удалённая"));
    deleted.projectId = QStringLiteral("p-home");
    deleted.deletedAt = kLongAgo;
    db().insert(db().tasks(), deleted);
    db().insert(db().taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("tl"), QStringLiteral("t1"), QStringLiteral("l1")));
    clearQueue();

    const QString copyId = dao().duplicateProject(QStringLiteral("p-home"));
    EXPECT_EQ(db().select(db().sections(), QStringLiteral("WHERE project_id = ?"), {copyId}).size(), 1);
    EXPECT_TRUE(db().select(db().tasks(), QStringLiteral("WHERE project_id = ?"), {copyId}).isEmpty());
    // Still the one link made above, as the deleted task's label is not copied.
    EXPECT_EQ(db().select(db().taskLabels()).size(), 1);
}

TEST_F(ProjectDuplicateTest, AFailingCopyLeavesNothingBehind)
{
    // A row from the server may break a client rule; copying it fails the whole copy.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Rows applied as downloads are stored without the check a local write goes through, so a
    // title of 241 characters gets into the table. Copying the task is a local write and is
    // refused.
    sync().applyDownloadedRows({{QStringLiteral("tasks"), QStringLiteral("t-long"),
                                 QJsonObject{{"title", QString(241, QLatin1Char('x'))},
                                             {"project_id", "p-home"},
                                             {"priority", 4},
                                             {"is_completed", 0},
                                             {"is_archived", 0},
                                             {"sort_order", 0},
                                             {"created_at", now},
                                             {"updated_at", now},
                                             {"revision", 1}}}});
    // Gives the copy something else to write besides the faulty task, so that rows left over from
    // a partial copy would show in the counts.
    db().insert(db().sections(), SectionsCompanion::insert(QStringLiteral("s1"), QStringLiteral("p-home"), QStringLiteral("Кухня")));
    clearQueue();
    // Counted after the preparation, so the same number afterwards means that the new project row
    // was rolled back.
    const qsizetype projects = db().select(db().projects()).size();

    EXPECT_THROW(dao().duplicateProject(QStringLiteral("p-home")), InvalidDataError);
    EXPECT_EQ(db().select(db().projects()).size(), projects);
    EXPECT_EQ(db().select(db().sections()).size(), 1);
    // Entries for the rows written before the failure must vanish with them, or a half-made
    // project would be uploaded.
    EXPECT_TRUE(queued().isEmpty());
}

} // namespace
} // namespace korvane
