/*
 * Checks how a clash between a user's edit and the server's copy of a task is read and settled.
 * The first two tests call free functions that turn patch text into fields and a column name into
 * a label. The others seed a task and conflict rows in the fixture's database, call the controller
 * read from the provider scope, then compare the task row, the resolution written on each conflict
 * and the queued patch intents.
 */
#include "features/tasks/application/task_conflict_controller.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/domain/task_field_conflict.h"
#include "support/provider_fixture.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Zeta comes out before alpha, so the order is that of the text; walking a QJsonObject would give
// the keys sorted by name. A member counts when its value is an object, even an empty one such as
// note, so title with the value 5 is left out.
TEST(ParseConflictFields, ReadsObjectMembersInTextOrder)
{
    // The escaped quote and the closing brace inside a string would mislead a scan of the raw text
    // that ignores where strings begin and end. Text that is not an object gives an empty list and
    // does not throw.
    const struct
    {
        const char* patch;
        QStringList fields;
    } cases[] = {
        {R"({"title":{"base":"A","next":"B","server":"C"}})", {"title"}},
        {R"({"priority":{"next":1},"due_date":{"base":null},"note":{}})", {"priority", "due_date", "note"}},
        {R"({"zeta":{"next":1},"title":5,"alpha":{"next":"x"}})", {"zeta", "alpha"}},
        {R"({"a\"b":{"next":1},"c":{"next":{"nested":"}"}}})", {"a\"b", "c"}},
        {"[]", {}},
        {"not json", {}},
        {R"({"title":"plain"})", {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.patch);
        QStringList fields;
        for (const TaskFieldConflict& field : parseConflictFields(QString::fromUtf8(test.patch)))
            fields << field.field;
        EXPECT_EQ(fields, test.fields);
    }
    const TaskFieldConflict title = parseConflictFields(R"({"title":{"base":"A","next":"B"}})").first();
    EXPECT_EQ(title.next, QJsonValue("B"));
    EXPECT_TRUE(title.server.isNull()); // a missing value reads as none
}

TEST(ConflictFieldLabel, NamesKnownColumnsAndEchoesOthers)
{
    EXPECT_EQ(conflictFieldLabel("due_date"), QStringLiteral("Дата"));
    EXPECT_EQ(conflictFieldLabel("fee_currency"), QStringLiteral("Гонорар"));
    EXPECT_EQ(conflictFieldLabel("assignee_user_id"), QStringLiteral("Ответственный"));
    // A column with no label of its own comes back unchanged, so an unfamiliar key can still be
    // shown.
    EXPECT_EQ(conflictFieldLabel("colour"), QStringLiteral("colour"));
}

class TaskConflictControllerTest : public ProviderFixture
{
protected:
    TaskConflictControllerTest()
    {
        // The old updatedAt lets a plain greater-than detect a new stamp, and revision 7 is the
        // number expected later as the base of the intent.
        addTask("t", [](TasksCompanion& t) {
            t.title = QStringLiteral("Сервер");
            t.note = QStringLiteral("заметка");
            t.dueDate = QDateTime(QDate(2026, 5, 4), QTime(9, 0));
            t.updatedAt = QDateTime(QDate(2020, 1, 1), QTime());
            t.revision = 7;
        });
    }

    TaskConflictController& controller() { return *scope().read(taskConflictControllerProvider); }

    TaskEditConflictEntry addConflict(const QString& patch, const QString& taskId = "t")
    {
        TaskEditConflictsCompanion row = TaskEditConflictsCompanion::insert(taskId, 6, 7, patch);
        // Ids run c1, c2 and so on, and each row is created a minute after the one before, so
        // sorting by id as text and sorting by age agree as long as a test adds fewer than ten.
        row.id = QStringLiteral("c%1").arg(++m_conflicts);
        row.createdAt = QDateTime(QDate(2026, 1, 1), QTime(8, m_conflicts));
        db().insert(db().taskEditConflicts(), row);
        // Reads the row back so that the controller gets what is stored, not the companion it was
        // built from.
        return *db().selectOne(db().taskEditConflicts(), "WHERE id = ?", {row.id.value()});
    }

    // A row whose resolution is null reads as open, so one list shows both closed and waiting
    // conflicts.
    QStringList resolutions()
    {
        QStringList found;
        for (const TaskEditConflictEntry& row : db().select(db().taskEditConflicts(), "ORDER BY id"))
            found << row.id + "=" + row.resolution.value_or("open");
        return found;
    }

    QStringList intents()
    {
        QStringList found;
        for (const TaskPatchIntentEntry& row : db().select(db().taskPatchIntents()))
            found << QString::number(row.baseRevision) + " " + row.fields;
        return found;
    }

    TaskEntry task() { return *db().taskDao().findById("t"); }

    int m_conflicts = 0;
};

// One call settles both open conflicts of the task, yet just the fields of the conflict passed in
// are sent: the note's y appears in no intent.
TEST_F(TaskConflictControllerTest, KeepMineSendsMyValueOnTopOfTheServersAndStampsTheTask)
{
    const TaskEditConflictEntry conflict = addConflict(R"({"title":{"base":"A","next":"B","server":"C"}})");
    addConflict(R"({"note":{"base":"x","next":"y","server":"z"}})");
    controller().keepMine(conflict);
    // The server's C becomes the base in place of A, next stays B, and the revision is the 7 the
    // task holds, so the edit reads as made on top of the server's value.
    EXPECT_EQ(intents(), QStringList({R"(7 {"title":{"base":"C","next":"B"}})"}));
    EXPECT_EQ(task().title, QStringLiteral("B"));
    EXPECT_GT(task().updatedAt, QDateTime(QDate(2020, 1, 1), QTime())); // lists and sync see the change
    EXPECT_EQ(resolutions(), QStringList({"c1=keep_mine", "c2=keep_mine"}));
}

// The cases share one task and run in order, each starting from what the last one left. The
// priority given as text has to come before the priority of 2, since it expects the 4 the task
// starts with.
TEST_F(TaskConflictControllerTest, AppliesEachValueByItsColumnsRules)
{
    // A due date travels as milliseconds since the epoch, so both sides are compared in that form.
    const qint64 noon = QDateTime(QDate(2026, 6, 1), QTime(12, 0)).toMSecsSinceEpoch();
    const struct
    {
        const char* name;
        QString patch;
        std::function<void(const TaskEntry&)> check;
    } cases[] = {
        {"due date set", QString(R"({"due_date":{"next":%1}})").arg(noon),
         [&](const TaskEntry& t) { EXPECT_EQ(t.dueDate->toMSecsSinceEpoch(), noon); }},
        {"due date cleared", R"({"due_date":{"next":null}})", [](const TaskEntry& t) { EXPECT_FALSE(t.dueDate); }},
        {"title null kept", R"({"title":{"next":null}})", [](const TaskEntry& t) { EXPECT_EQ(t.title, "Сервер"); }},
        {"note cleared", R"({"note":{"next":null}})", [](const TaskEntry& t) { EXPECT_FALSE(t.note); }},
        {"priority text ignored", R"({"priority":{"next":"p1"}})", [](const TaskEntry& t) { EXPECT_EQ(t.priority, 4); }},
        {"priority set", R"({"priority":{"next":2}})", [](const TaskEntry& t) { EXPECT_EQ(t.priority, 2); }},
        {"fee and assignee", R"({"fee_amount":{"next":1500},"assignee_user_id":{"next":"u2"}})",
         [](const TaskEntry& t) { EXPECT_EQ(t.feeAmount, 1500); EXPECT_EQ(t.assigneeUserId, QString("u2")); }},
        {"unknown key", R"({"colour":{"next":"red"}})", [](const TaskEntry& t) { EXPECT_EQ(t.title, "Сервер"); }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        controller().keepMine(addConflict(test.patch));
        test.check(task());
    }
    // The unknown key still goes up with the intent.
    EXPECT_TRUE(intents().last().contains("colour"));
}

// In the first patch a valid title stands before the bad note. When the note throws, the title
// must still read Сервер, so the change is all or nothing. Text in fee_amount throws too, unlike
// text in priority, which is ignored.
TEST_F(TaskConflictControllerTest, AWrongTypeChangesNothing)
{
    for (const char* patch : {R"({"title":{"next":"B"},"note":{"next":5}})", R"({"fee_amount":{"next":"много"}})"}) {
        SCOPED_TRACE(patch);
        const TaskEditConflictEntry conflict = addConflict(QString::fromUtf8(patch));
        EXPECT_ANY_THROW(controller().keepMine(conflict));
        EXPECT_EQ(task().title, QStringLiteral("Сервер"));
        EXPECT_TRUE(intents().isEmpty());
        EXPECT_TRUE(resolutions().last().endsWith("=open"));
    }
}

// A patch with no fields, or a task marked deleted, leaves nothing to write, so the conflict is
// closed as dismissed. c3 belongs to the same deleted task as c2 and stays open, because this path
// closes just the row it was given.
TEST_F(TaskConflictControllerTest, NothingToApplyOrNoTaskOnlyDismisses)
{
    addTask("gone", [](TasksCompanion& t) { t.deletedAt = QDateTime::currentDateTime(); });
    const TaskEditConflictEntry empty = addConflict("[]");
    const TaskEditConflictEntry deleted = addConflict(R"({"title":{"next":"B"}})", "gone");
    addConflict(R"({"title":{"next":"B"}})", "gone");
    controller().keepMine(empty);
    controller().keepMine(deleted);
    EXPECT_EQ(resolutions(), QStringList({"c1=dismissed", "c2=dismissed", "c3=open"}));
    EXPECT_TRUE(intents().isEmpty());
}

TEST_F(TaskConflictControllerTest, KeepServerClosesAllAndDismissOnlyOne)
{
    const TaskEditConflictEntry first = addConflict(R"({"title":{"next":"B"}})");
    addConflict(R"({"note":{"next":"y"}})");
    auto shown = taskConflictProvider.watch(scope(), "t");
    EXPECT_EQ(valueOf(shown)->id, QString("c2")); // the newest open one
    controller().dismiss(first);
    EXPECT_EQ(resolutions(), QStringList({"c1=dismissed", "c2=open"}));
    // The row passed in is already dismissed and keeps that mark. It still names the task, whose
    // open conflict c2 is the one closed.
    controller().keepServer(first);
    EXPECT_EQ(resolutions(), QStringList({"c1=dismissed", "c2=keep_server"}));
    EXPECT_EQ(task().title, QStringLiteral("Сервер"));
    // With no open conflict left, the same watch as above now holds no value.
    EXPECT_EQ(valueOf(shown), std::nullopt);
}

} // namespace
