/*
 * Checks how the project, label and section DAOs resolve a name when downloaded rows share it or
 * lack a value, and how task reads treat a date that cannot be represented. Tests put rows in
 * through sync().applyDownloadedRows, past the DAOs' own create methods, and then call the DAOs on
 * the same database. Row counts come from raw SQL, so they include rows that typed lists leave out
 * and reveal any duplicate a write has added.
 */
#include "database/daos/label_dao.h"
#include "database/daos/project_dao.h"
#include "database/daos/section_dao.h"
#include "database/daos/task_dao.h"
#include "shared/backend/current_user.h"
#include "support/database_fixture.h"

#include <functional>

namespace korvane {
namespace {

// Only the order of the two values matters to the lookups: kOlder must stay below kNewer.
constexpr qint64 kOlder = 1'700'000'000'000;
constexpr qint64 kNewer = 1'700'000'100'000;

// Rows as another device's download brings them, straight into storage.
class NameLookupTest : public test::DatabaseFixture
{
protected:
    // Runs for every test, as a new fixture object is built each time, so an id left behind by
    // another test has no effect here.
    NameLookupTest() { setCurrentUserId(std::nullopt); }

    void download(const QString& table, const QString& id, const QJsonObject& data)
    {
        // A batch of one row. Columns missing from data are not filled in here, which is how the
        // incomplete rows get into storage.
        sync().applyDownloadedRows({{table, id, data}});
    }

    void downloadProject(const QString& id, const QString& name, std::optional<qint64> createdAt, bool complete = true)
    {
        QJsonObject row{{"name", name}, {"color", "#33C3B8"}, {"is_favorite", 0}, {"is_archived", 0},
                        {"is_event", 0},  {"sort_order", 0}};
        if (createdAt)
            row.insert(QStringLiteral("created_at"), *createdAt);
        // Leaving out updated_at is what makes a row incomplete. When present it is the same for
        // every row, so it cannot decide which of two rows is the oldest.
        if (complete)
            row.insert(QStringLiteral("updated_at"), kNewer);
        download(QStringLiteral("projects"), id, row);
    }

    void downloadLabel(const QString& id, const QString& name, qint64 createdAt, bool complete = true)
    {
        QJsonObject row{{"name", name}, {"color", "#FF6B4A"}, {"created_at", createdAt}};
        if (complete)
            row.insert(QStringLiteral("updated_at"), kNewer);
        download(QStringLiteral("labels"), id, row);
    }

    void downloadSection(const QString& id, const QString& name, qint64 createdAt, bool complete = true)
    {
        // Every section goes into project p, so section lookups have to pass that project id along
        // with the name.
        QJsonObject row{{"project_id", "p"}, {"name", name}, {"sort_order", 0}, {"is_collapsed", 0}, {"created_at", createdAt}};
        if (complete)
            row.insert(QStringLiteral("updated_at"), kNewer);
        download(QStringLiteral("sections"), id, row);
    }

    qint64 count(const QString& table)
    {
        qint64 rows = 0;
        // A table name cannot be bound as a parameter, so it is put into the text; callers pass
        // literals. COUNT(*) yields exactly one row, so the callback sets the result once.
        db().customSelect(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {},
                          [&](const Statement& statement) { rows = statement.integer(0); });
        return rows;
    }
};

// Two devices created one name offline: every lookup agrees on the oldest row,
// by created_at and then by id, and the writes that look the name up reuse it.
TEST_F(NameLookupTest, TwoRowsOfOneNameResolveToTheOldest)
{
    // p-a-old and p-c-old share the older time, so the smaller id decides between them. The
    // expected row arrives last, so arrival order cannot produce the right answer by chance.
    downloadProject(QStringLiteral("p-b-new"), QStringLiteral("Работа"), kNewer);
    downloadProject(QStringLiteral("p-c-old"), QStringLiteral("Работа"), kOlder);
    downloadProject(QStringLiteral("p-a-old"), QStringLiteral("Работа"), kOlder);
    // The newer label has the smaller id, so sorting by id alone would pick the wrong row. The
    // sections below are set up the same way.
    downloadLabel(QStringLiteral("l-a-new"), QStringLiteral("Дом"), kNewer);
    downloadLabel(QStringLiteral("l-b-old"), QStringLiteral("Дом"), kOlder);
    downloadSection(QStringLiteral("s-a-new"), QStringLiteral("Этап"), kNewer);
    // Stored in lower case and looked up in upper and mixed case. SQLite's built-in case folding
    // covers only ASCII, so matching these names takes more than NOCASE or lower().
    downloadSection(QStringLiteral("s-b-old"), QStringLiteral("этап"), kOlder);

    struct Case
    {
        const char* name;
        std::function<std::optional<QString>()> lookup;
        const char* expected;
    };
    // The lambdas run in the loop below, not here. The first name carries spaces on both sides, so
    // the lookup has to trim it before comparing.
    const QList<Case> cases{
        {"project row", [&] { return db().projectDao().findByName(QStringLiteral(" Работа "))->id; }, "p-a-old"},
        {"project id", [&] { return db().projectDao().findIdByName(QStringLiteral("Работа")); }, "p-a-old"},
        {"create project", [&] { return db().projectDao().createProject(QStringLiteral("Работа")); }, "p-a-old"},
        {"label row", [&] { return db().labelDao().findByName(QStringLiteral("Дом"))->id; }, "l-b-old"},
        {"label id", [&] { return db().labelDao().findIdByName(QStringLiteral("Дом")); }, "l-b-old"},
        {"upsert label", [&] { return db().labelDao().upsertByName(QStringLiteral("Дом")); }, "l-b-old"},
        {"section row", [&] { return db().sectionDao().findByName(QStringLiteral("ЭТАП"), QStringLiteral("p"))->id; },
         "s-b-old"},
        {"section id", [&] { return db().sectionDao().findIdByName(QStringLiteral("Этап"), QStringLiteral("p")); },
         "s-b-old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.lookup(), QString::fromUtf8(c.expected));
    }
    // The counts still equal the number of rows downloaded, so the create and upsert cases added
    // nothing. Sections are not counted because no case writes one.
    EXPECT_EQ(count(QStringLiteral("projects")), 3);
    EXPECT_EQ(count(QStringLiteral("labels")), 2);
}

// A downloaded row missing a required value is left out of lists, but a write
// that depends on finding the name still finds it and makes no second row.
TEST_F(NameLookupTest, ARowWithABadColumnIsStillFoundByTheWritesThatNeedIt)
{
    // The project lacks both of its times, while the label and the section lack only updated_at.
    downloadProject(QStringLiteral("p-partial"), QStringLiteral("Работа"), std::nullopt, false);
    downloadLabel(QStringLiteral("l-partial"), QStringLiteral("Дом"), kOlder, false);
    downloadSection(QStringLiteral("s-partial"), QStringLiteral("Этап"), kOlder, false);

    EXPECT_EQ(db().projectDao().createProject(QStringLiteral("Работа")), QStringLiteral("p-partial"));
    // The colour and flags passed here do not matter to the match: the name alone leads back to
    // the existing row.
    EXPECT_EQ(db().projectDao().createProjectWithOptions(QStringLiteral("Работа"), QStringLiteral("#000000"), true, false),
              QStringLiteral("p-partial"));
    EXPECT_EQ(db().labelDao().upsertByName(QStringLiteral("Дом")), QStringLiteral("l-partial"));
    EXPECT_EQ(db().sectionDao().findIdByName(QStringLiteral("Этап"), QStringLiteral("p")), QStringLiteral("s-partial"));
    EXPECT_EQ(count(QStringLiteral("projects")), 1);
    EXPECT_EQ(count(QStringLiteral("labels")), 1);

    // Linking a label by name on a new task reuses the partial label too.
    TasksCompanion task = TasksCompanion::insert(QStringLiteral("t1"), QStringLiteral("Купить хлеб"));
    // Labels are passed by name, so creating the task has to resolve "Дом" itself.
    db().taskDao().createTask(task, {QStringLiteral("Дом")});
    EXPECT_EQ(count(QStringLiteral("labels")), 1);
}

// A time beyond what a date-time can hold makes only its own row unreadable: lists
// go on without it, a read of that one row fails.
TEST_F(NameLookupTest, ADateTimeBeyondTheRangeSkipsTheRowInListsAndFailsItsOwnRead)
{
    const QJsonObject complete{{"priority", 4},       {"is_completed", 0}, {"is_archived", 0}, {"sort_order", 0},
                               {"revision", 1},       {"created_at", kOlder}, {"updated_at", kOlder}};
    QJsonObject good = complete;
    good.insert(QStringLiteral("title"), QStringLiteral("Обычная"));
    QJsonObject bad = complete;
    bad.insert(QStringLiteral("title"), QStringLiteral("Из будущего"));
    // Only this column sets the row apart from the good one. The number is below 2^53, so a JSON
    // double holds it exactly and what gets stored is the intended value.
    bad.insert(QStringLiteral("due_date"), 9e15);
    sync().applyDownloadedRows({{QStringLiteral("tasks"), QStringLiteral("t-good"), good},
                                {QStringLiteral("tasks"), QStringLiteral("t-bad"), bad}});

    const LiveTaskList inbox = db().taskDao().watchInbox();
    test::drainEvents();
    // One unreadable row must not turn the whole result into an error; if it does, the message is
    // printed with the failure.
    ASSERT_TRUE(inbox->value().hasData()) << inbox->value().errorMessage().toStdString();
    ASSERT_EQ(inbox->value().value().size(), 1);
    EXPECT_EQ(inbox->value().value().first().id, QStringLiteral("t-good"));
    EXPECT_EQ(db().select(db().tasks()).size(), 1);
    // The row exists but cannot be read, so the call throws instead of reporting that there is no
    // such task.
    EXPECT_ANY_THROW(db().taskDao().findById(QStringLiteral("t-bad")));
}

} // namespace
} // namespace korvane
