/*
 * Exercises the section DAO on a small seeded database: listing, name lookup, creation, renaming,
 * deletion and reordering. The fixture inserts its rows straight through the database, so the DAO
 * calls under test start from known orders and old timestamps. Results are read back in three
 * ways: as stored rows, as a watched list, and as entries waiting in the sync queue. A watched
 * list needs its events drained after a write before its value is read. A test that counts queue
 * entries first completes the batch left by the seeding, or those inserts would be counted too.
 */
#include "database/daos/section_dao.h"
#include "shared/backend/current_user.h"
#include "support/database_fixture.h"
#include "support/test_values.h"

namespace korvane {
namespace {

using test::kLongAgo;

class SectionDaoTest : public test::DatabaseFixture
{
protected:
    SectionDaoTest()
    {
        // The signed-in user is set through a free function rather than on the database, so each
        // test starts by clearing it; createSection copies it into the new row.
        setCurrentUserId(std::nullopt);
        addProject(QStringLiteral("p1"), QStringLiteral("Работа"));
        addProject(QStringLiteral("p2"), QStringLiteral("Дом"));
        addSection(QStringLiteral("s-later"), QStringLiteral("p1"), QStringLiteral("Позже"), 1);
        // This row and s-alpha share order 0 in the same project, so the name has to break the
        // tie; s-gone also has order 0 but is soft-deleted.
        addSection(QStringLiteral("s-done"), QStringLiteral("p1"), QStringLiteral("Готово"), 0);
        addSection(QStringLiteral("s-alpha"), QStringLiteral("p1"), QStringLiteral("Альфа"), 0);
        addSection(QStringLiteral("s-backlog"), QStringLiteral("p1"), QStringLiteral("Backlog"), 2);
        addSection(QStringLiteral("s-gone"), QStringLiteral("p1"), QStringLiteral("Удалённый"), 0, kLongAgo);
        addSection(QStringLiteral("s-home"), QStringLiteral("p2"), QStringLiteral("Кухня"), 0);
    }
    // One test leaves user-1 signed in, and without this reset the id would carry over to whatever
    // runs next in the process.
    ~SectionDaoTest() override { setCurrentUserId(std::nullopt); }

    SectionDao& dao() { return db().sectionDao(); }

    void addProject(const QString& id, const QString& name)
    {
        db().insert(db().projects(), ProjectsCompanion::insert(id, name));
    }

    void addSection(const QString& id, const QString& projectId, const QString& name, qint64 sortOrder,
                    std::optional<QDateTime> deletedAt = std::nullopt)
    {
        SectionsCompanion row = SectionsCompanion::insert(id, projectId, name);
        row.sortOrder = sortOrder;
        row.deletedAt = deletedAt;
        // Old stamps on both columns let a test tell a touched row from an untouched one by
        // comparing with kLongAgo.
        row.createdAt = kLongAgo;
        row.updatedAt = kLongAgo;
        db().insert(db().sections(), row);
    }

    void addTask(const QString& id, const QString& sectionId, bool completed = false, bool archived = false,
                 std::optional<QDateTime> deletedAt = std::nullopt)
    {
        TasksCompanion row = TasksCompanion::insert(id, QStringLiteral("Задача ") + id);
        // The project is fixed, so sectionId should name a section of p1 to keep the row
        // consistent.
        row.projectId = QStringLiteral("p1");
        row.sectionId = sectionId;
        row.isCompleted = completed;
        row.isArchived = archived;
        row.deletedAt = deletedAt;
        row.updatedAt = kLongAgo;
        db().insert(db().tasks(), row);
    }

    SectionEntry section(const QString& id)
    {
        // No filter on deletedAt, so soft-deleted rows can be read back too. The result is
        // dereferenced at once, so the id must exist.
        return *db().selectOne(db().sections(), QStringLiteral("WHERE id = ?"), {id});
    }

    TaskEntry task(const QString& id) { return *db().selectOne(db().tasks(), QStringLiteral("WHERE id = ?"), {id}); }

    QStringList listed(const QString& projectId)
    {
        const auto sections = dao().watchByProject(projectId);
        // The watched list gets its value through the event loop, so it is read after the drain.
        test::drainEvents();
        EXPECT_TRUE(sections->value().hasData());
        QStringList ids;
        for (const SectionEntry& entry : sections->value().value())
            ids << entry.id;
        return ids;
    }

    QList<CrudEntry> queued()
    {
        // Reading the batch does not complete it, so the entries stay queued. The limit is far
        // above what these tests write, which lets one batch hold everything, and an empty queue
        // gives an empty list.
        const auto batch = sync().nextCrudBatch(1000);
        return batch ? batch->entries : QList<CrudEntry>();
    }
};

TEST_F(SectionDaoTest, WatchByProjectListsLiveSectionsByOrderThenName)
{
    struct Case
    {
        const char* project;
        QStringList expected;
    };
    // In p1 the two sections at order 0 come out as Альфа, Готово, then order 1 and order 2
    // follow; s-gone is left out. An unknown project gives an empty list, not an error.
    const QList<Case> cases{
        {"p1", {"s-alpha", "s-done", "s-later", "s-backlog"}},
        {"p2", {"s-home"}},
        {"missing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        EXPECT_EQ(listed(QString::fromUtf8(c.project)), c.expected);
    }
}

TEST_F(SectionDaoTest, WatchByProjectFollowsWrites)
{
    const auto sections = dao().watchByProject(QStringLiteral("p2"));
    test::drainEvents();
    // Fatal on mismatch, as the later steps build on this starting size.
    ASSERT_EQ(sections->value().value().size(), 1);
    const QString id = dao().createSection(QStringLiteral("Балкон"), QStringLiteral("p2"));
    test::drainEvents();
    ASSERT_EQ(sections->value().value().size(), 2);
    EXPECT_EQ(sections->value().value().first().id, id) << "order 0, and Балкон sorts before Кухня";
    dao().deleteSection(id);
    test::drainEvents();
    EXPECT_EQ(sections->value().value().size(), 1);
}

TEST_F(SectionDaoTest, FindByNameIgnoresCaseIncludingCyrillicAndSkipsDeletedAndOtherProjects)
{
    struct Case
    {
        const char* name;
        const char* project;
        std::optional<QString> expected;
    };
    // Surrounding whitespace and case are ignored, but the whole name must match: the prefix Альф
    // finds nothing, and neither does a blank name. Кухня is found in p2 and not in p1.
    const QList<Case> cases{
        {"Альфа", "p1", QStringLiteral("s-alpha")},
        {"  Альфа \t", "p1", QStringLiteral("s-alpha")},
        {"альфа", "p1", QStringLiteral("s-alpha")},
        {"АЛЬФА", "p1", QStringLiteral("s-alpha")},
        {"BACKLOG", "p1", QStringLiteral("s-backlog")},
        {"backlog", "p1", QStringLiteral("s-backlog")},
        {"удалённый", "p1", std::nullopt},
        {"Кухня", "p1", std::nullopt},
        {"кухня", "p2", QStringLiteral("s-home")},
        {"Альф", "p1", std::nullopt},
        {"", "p1", std::nullopt},
        {"   ", "p1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = dao().findByName(QString::fromUtf8(c.name), QString::fromUtf8(c.project));
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.expected);
    }
}

TEST_F(SectionDaoTest, CreateSectionStoresTrimmedNameAtOrderZeroWithOneStamp)
{
    // Both passes create the same name in p2, so this also shows that a repeated name within a
    // project is accepted.
    for (const std::optional<QString>& user : {std::optional<QString>(), std::optional(QStringLiteral("user-1"))}) {
        SCOPED_TRACE(user.value_or(QStringLiteral("nobody signed in")).toStdString());
        setCurrentUserId(user);
        const QDateTime before = QDateTime::currentDateTime();
        // The trailing character is a no-break space, so trimming has to cover more than ASCII
        // blanks.
        const QString id = dao().createSection(QStringLiteral("  Входящие\u00A0"), QStringLiteral("p2"));
        const QDateTime after = QDateTime::currentDateTime();

        const SectionEntry created = section(id);
        EXPECT_EQ(created.name, QStringLiteral("Входящие"));
        EXPECT_EQ(created.projectId, QStringLiteral("p2"));
        EXPECT_EQ(created.sortOrder, 0);
        EXPECT_FALSE(created.isCollapsed);
        EXPECT_EQ(created.userId, user);
        EXPECT_EQ(created.deletedAt, std::nullopt);
        EXPECT_EQ(created.createdAt, created.updatedAt);
        // The lower bound has one millisecond of slack, so a stamp that loses a fraction on its
        // way through storage still passes; the upper bound has none.
        EXPECT_GE(created.createdAt, before.addMSecs(-1));
        EXPECT_LE(created.createdAt, after);
    }
}

TEST_F(SectionDaoTest, NamesOutsideTheColumnBoundsAreRefusedAndNothingIsWritten)
{
    const qsizetype before = db().select(db().sections()).size();
    // Null, blank and 81 characters are refused, while 80 is accepted at the end. Three spaces
    // fail although their raw length is 3, so the lower bound applies to the trimmed name.
    for (const QString& name : {QString(), QStringLiteral("   "), QString(81, QLatin1Char('x'))}) {
        SCOPED_TRACE(name.size());
        EXPECT_THROW(dao().createSection(name, QStringLiteral("p1")), InvalidDataError);
        EXPECT_THROW(dao().renameSection(QStringLiteral("s-alpha"), name), InvalidDataError);
    }
    // Counted before the accepted 80-character name below, which does add a row.
    EXPECT_EQ(db().select(db().sections()).size(), before);
    EXPECT_EQ(section(QStringLiteral("s-alpha")).name, QStringLiteral("Альфа"));
    EXPECT_NO_THROW(dao().createSection(QString(80, QLatin1Char('x')), QStringLiteral("p1")));
}

TEST_F(SectionDaoTest, RenameTrimsAndStampsOnlyUpdatedAt)
{
    // The return value is the number of rows matched: 1 here, 0 for an unknown id.
    EXPECT_EQ(dao().renameSection(QStringLiteral("s-alpha"), QStringLiteral("  Омега ")), 1);
    const SectionEntry renamed = section(QStringLiteral("s-alpha"));
    EXPECT_EQ(renamed.name, QStringLiteral("Омега"));
    EXPECT_GT(renamed.updatedAt, kLongAgo);
    EXPECT_EQ(renamed.createdAt, kLongAgo);
    EXPECT_EQ(renamed.sortOrder, 0);

    EXPECT_EQ(dao().renameSection(QStringLiteral("missing"), QStringLiteral("Имя")), 0);
    EXPECT_EQ(dao().renameSection(QStringLiteral("s-gone"), QStringLiteral("Снова")), 1)
        << "a soft-deleted row still matches by id";
}

TEST_F(SectionDaoTest, DeleteSoftDeletesTheSectionAndDetachesEveryTaskOfIt)
{
    // One task in each state, all in the section to be deleted, plus one in another section that
    // must stay untouched.
    addTask(QStringLiteral("open"), QStringLiteral("s-done"));
    addTask(QStringLiteral("completed"), QStringLiteral("s-done"), true);
    addTask(QStringLiteral("archived"), QStringLiteral("s-done"), false, true);
    addTask(QStringLiteral("deleted"), QStringLiteral("s-done"), false, false, kLongAgo);
    addTask(QStringLiteral("elsewhere"), QStringLiteral("s-later"));
    // Empties the queue of the seeded inserts. The dereference relies on there being some, which
    // the constructor and the tasks above guarantee.
    sync().complete(*sync().nextCrudBatch(1000));

    dao().deleteSection(QStringLiteral("s-done"));

    const SectionEntry deleted = section(QStringLiteral("s-done"));
    ASSERT_TRUE(deleted.deletedAt.has_value());
    EXPECT_EQ(*deleted.deletedAt, deleted.updatedAt);
    EXPECT_GT(deleted.updatedAt, kLongAgo);
    for (const char* id : {"open", "completed", "archived", "deleted"}) {
        SCOPED_TRACE(id);
        const TaskEntry detached = task(QString::fromUtf8(id));
        EXPECT_EQ(detached.sectionId, std::nullopt);
        EXPECT_EQ(detached.projectId, QStringLiteral("p1"));
        EXPECT_EQ(detached.updatedAt, deleted.updatedAt) << "one clock reading for the whole call";
    }
    // Detaching renews updatedAt on an already deleted task but keeps its original deletion time.
    EXPECT_EQ(task(QStringLiteral("deleted")).deletedAt, kLongAgo);
    EXPECT_EQ(task(QStringLiteral("elsewhere")).sectionId, QStringLiteral("s-later"));
    EXPECT_EQ(task(QStringLiteral("elsewhere")).updatedAt, kLongAgo);

    const QList<CrudEntry> entries = queued();
    // One entry for the section and four for its tasks; the task in s-later adds none.
    ASSERT_EQ(entries.size(), 5);
    for (const CrudEntry& entry : entries)
        EXPECT_EQ(entry.transactionId, entries.first().transactionId) << "one transaction";

    EXPECT_NO_THROW(dao().deleteSection(QStringLiteral("missing")));
}

TEST_F(SectionDaoTest, ReorderGivesPositionsWithOneStampInOneTransaction)
{
    sync().complete(*sync().nextCrudBatch(1000));
    // Each id gets its index in this list as its order: 0, 1 (unused, no such row), 2 and 3.
    // Sections not named, such as s-done, keep their order and stamp.
    dao().reorderSections({QStringLiteral("s-backlog"), QStringLiteral("missing"), QStringLiteral("s-later"),
                           QStringLiteral("s-alpha")});

    EXPECT_EQ(section(QStringLiteral("s-backlog")).sortOrder, 0);
    EXPECT_EQ(section(QStringLiteral("s-later")).sortOrder, 2) << "the missing id's position is not reused";
    EXPECT_EQ(section(QStringLiteral("s-alpha")).sortOrder, 3);
    EXPECT_EQ(section(QStringLiteral("s-done")).sortOrder, 0);
    EXPECT_EQ(section(QStringLiteral("s-done")).updatedAt, kLongAgo);
    const QDateTime stamp = section(QStringLiteral("s-backlog")).updatedAt;
    EXPECT_GT(stamp, kLongAgo);
    EXPECT_EQ(section(QStringLiteral("s-later")).updatedAt, stamp);
    EXPECT_EQ(section(QStringLiteral("s-alpha")).updatedAt, stamp);

    const QList<CrudEntry> entries = queued();
    // Three rows changed out of four ids, because the missing one matches nothing and queues
    // nothing.
    ASSERT_EQ(entries.size(), 3);
    for (const CrudEntry& entry : entries)
        EXPECT_EQ(entry.transactionId, entries.first().transactionId);

    // s-backlog and the unlisted s-done now both have order 0, and Backlog sorts before Готово, so
    // the name decides again.
    EXPECT_EQ(listed(QStringLiteral("p1")),
              (QStringList{"s-backlog", "s-done", "s-later", "s-alpha"}));
}

TEST_F(SectionDaoTest, ReorderOfNoIdsWritesNothing)
{
    // The seeded inserts must leave the queue first, otherwise the check below would find them
    // instead of an empty queue.
    sync().complete(*sync().nextCrudBatch(1000));
    dao().reorderSections({});
    EXPECT_FALSE(sync().nextCrudBatch().has_value());
}

} // namespace
} // namespace korvane
