// The rows in memory hold one copy of each text many tasks repeat (project, section,
// user ids, currency, recurrence rule), however the rows were read, and still equal
// the stored rows.
#include "database/daos/task_filter.h"
#include "database/daos/task_row_mirror.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/row_change_log.h"
#include "database/sync/sync_database.h"
#include "task_dao_test_support.h"

#include <gtest/gtest.h>

#include <tuple>

namespace korvane::test {
namespace {

// Tells shared texts from merely equal ones by comparing the address of their characters: copies
// of one QString point at the same buffer, while strings built separately do not. The fixture
// writes tasks with identical repeated fields, and expectOneCopyEach catches the mirror up, checks
// the rows against the table and then compares the addresses. The tests apply this to rows from
// the first read, rows added later, and rows whose flags change. Further tests cover a list
// selected without the mirror, and label links, where both the label ids and whole sets of links
// are shared.
class TaskRowMirrorTextsTest : public TaskDaoFixture
{
protected:
    void addRepeatingTask(const QString& id)
    {
        // Fills the seven fields that repeatedTextsOf lists, so none of them is unset when the
        // addresses are compared. The amount is a number and takes no part in that.
        addTask(id, [](TasksCompanion& task) {
            task.projectId = QStringLiteral("p1");
            task.sectionId = QStringLiteral("s1");
            task.userId = QStringLiteral("u1");
            task.assigneeUserId = QStringLiteral("u2");
            task.updatedByUserId = QStringLiteral("u1");
            task.feeCurrency = QStringLiteral("RUB");
            task.feeAmount = qint64(100);
            task.recurrenceRule = QStringLiteral("every week");
        });
    }

    // The text of each repeated field of the task in memory, by name.
    static std::vector<std::pair<const char*, const std::optional<QString>*>> repeatedTextsOf(const MirroredTask& task)
    {
        // Points into the optionals the accessors return by reference, so the result is good while
        // the row itself is. The fixed order lets two of these lists be compared index by index.
        return {{"project", &task.projectId()},          {"section", &task.sectionId()},
                {"user", &task.userId()},                {"assignee", &task.assigneeUserId()},
                {"updated by", &task.updatedByUserId()}, {"currency", &task.feeCurrency()},
                {"recurrence", &task.recurrenceRule()}};
    }

    // Needs at least one id, as the first one names the row the others are measured against. It
    // catches the mirror up itself, so callers can write and then call it directly.
    void expectOneCopyEach(TaskRowMirror& mirror, const QStringList& ids)
    {
        mirror.catchUp();
        const MirroredTask* first = mirror.find(ids.first());
        ASSERT_NE(first, nullptr);
        for (const QString& id : ids) {
            SCOPED_TRACE(id.toStdString());
            const MirroredTask* row = mirror.find(id);
            ASSERT_NE(row, nullptr);
            // The stored row must exist, since the result is dereferenced without a check.
            EXPECT_EQ(row->entry(), *db().selectOne(db().tasks(), QStringLiteral("WHERE id = ?1"), {id}))
                << "the row in memory equals the stored one";
            const auto texts = repeatedTextsOf(*row);
            const auto firstTexts = repeatedTextsOf(*first);
            for (size_t field = 0; field < texts.size(); ++field) {
                // The first pass compares the reference row with itself, which proves its texts
                // are set before later passes dereference them.
                ASSERT_TRUE(texts[field].second->has_value()) << texts[field].first;
                // Compares pointers, not characters: two equal texts in separate buffers fail
                // here.
                EXPECT_EQ((*texts[field].second)->constData(), (*firstTexts[field].second)->constData())
                    << texts[field].first << " is one copy shared by the rows";
            }
        }
    }
};

TEST_F(TaskRowMirrorTextsTest, RowsReadInFullAndRowsReadOneByOneShareOneCopyOfEachRepeatedText)
{
    addRepeatingTask(QStringLiteral("a"));
    addRepeatingTask(QStringLiteral("b"));
    const std::shared_ptr<TaskRowMirror> mirror = tasks().rowMirror();
    expectOneCopyEach(*mirror, {QStringLiteral("a"), QStringLiteral("b")});

    // Written after the first read: these rows are read one by one.
    addRepeatingTask(QStringLiteral("c"));
    addRepeatingTask(QStringLiteral("d"));
    // "a" is still the reference, so the rows read later must point at the copies made by the
    // first read, not just share new ones among themselves.
    expectOneCopyEach(*mirror, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
}

TEST_F(TaskRowMirrorTextsTest, TasksWithTheSameTextsKeepTheirOwnStateFlags)
{
    struct State
    {
        const char* id;
        bool completed;
        bool archived;
        bool deleted;
    };
    const std::vector<State> states{{"open", false, false, false},
                                    {"completed", true, false, false},
                                    {"archived", false, true, false},
                                    {"deleted", false, false, true},
                                    {"all", true, true, true}};
    // Writes all three values whatever the state, with std::nullopt to clear deletedAt, so no part
    // of a task's former state survives a change.
    const auto setState = [](TasksCompanion& task, const State& state) {
        task.isCompleted = state.completed;
        task.isArchived = state.archived;
        task.deletedAt = state.deleted ? std::optional(QDateTime(QDate(2026, 3, 1), QTime(9, 0))) : std::nullopt;
    };
    QStringList ids;
    for (const State& state : states) {
        ids.append(QString::fromLatin1(state.id));
        addRepeatingTask(ids.last());
        TasksCompanion changes;
        setState(changes, state);
        // Runs before the mirror's first read, so that read already meets five tasks with the same
        // texts and different flags.
        db().update(db().tasks(), changes, QStringLiteral("id = ?1"), {ids.last()});
    }
    const std::shared_ptr<TaskRowMirror> mirror = tasks().rowMirror();
    const auto expectStates = [&](const std::vector<State>& expected, const char* step) {
        SCOPED_TRACE(step);
        // Also catches the mirror up, so it has to come before the rows are looked up and their
        // flags read.
        expectOneCopyEach(*mirror, ids);
        for (size_t i = 0; i < expected.size(); ++i) {
            const MirroredTask* row = mirror->find(ids[qsizetype(i)]);
            ASSERT_NE(row, nullptr);
            // Compares the three flags as one value, so a failure prints the whole state of the
            // row.
            EXPECT_EQ(std::tuple(row->isCompleted(), row->isArchived(), row->isDeleted()),
                      std::tuple(expected[i].completed, expected[i].archived, expected[i].deleted))
                << ids[qsizetype(i)].toStdString();
        }
    };
    expectStates(states, "first read");

    // Each task in turn takes the next one's state: a row changing its flags leaves
    // the others with the same texts as they were.
    std::vector<State> now = states;
    for (size_t i = 0; i < states.size(); ++i) {
        // Takes from the unchanged list, not from now. At the last task the index wraps, (4 + 1) %
        // 5 = 0, and it gets the state of "open"; now[0] already holds that of "completed" by
        // then.
        now[i] = states[(i + 1) % states.size()];
        TasksCompanion changes;
        setState(changes, now[i]);
        db().update(db().tasks(), changes, QStringLiteral("id = ?1"), {ids[qsizetype(i)]});
        // Checks all five tasks though one was written. After the first step "open" and
        // "completed" are both completed, while the other three must still show their old flags.
        expectStates(now, "one task's state changed");
    }
}

TEST_F(TaskRowMirrorTextsTest, ATaskDifferingInOneTextKeepsItsOwnAndSharesTheRest)
{
    addRepeatingTask(QStringLiteral("a"));
    addTask(QStringLiteral("b"), [](TasksCompanion& task) {
        task.projectId = QStringLiteral("p1");
        // Same project as "a" but another section, and the remaining repeated fields unset, so the
        // two rows can share some texts and not the whole group.
        task.sectionId = QStringLiteral("s2");
    });
    const std::shared_ptr<TaskRowMirror> mirror = tasks().rowMirror();
    mirror->catchUp();
    const MirroredTask* a = mirror->find(QStringLiteral("a"));
    const MirroredTask* b = mirror->find(QStringLiteral("b"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->sectionId(), QStringLiteral("s2"));
    EXPECT_EQ(a->sectionId(), QStringLiteral("s1"));
    // Unset has to stay unset: sharing the project with "a" must not bring along its assignee.
    EXPECT_EQ(b->assigneeUserId(), std::nullopt);
    EXPECT_EQ(b->projectId()->constData(), a->projectId()->constData()) << "the project's one copy";
    EXPECT_EQ(b->entry(), storedTask(QStringLiteral("b")));
}

// A list read from the file (as the lists answer while the rows are first read) keeps
// one copy of each repeated text across its tasks, not one per task.
TEST_F(TaskRowMirrorTextsTest, AListReadFromTheFileSharesOneCopyOfEachRepeatedText)
{
    addRepeatingTask(QStringLiteral("a"));
    addRepeatingTask(QStringLiteral("b"));
    // Has no assignee, so the filter below leaves it out and two tasks are expected.
    addTask(QStringLiteral("c"), [](TasksCompanion& task) { task.projectId = QStringLiteral("p2"); });
    // Runs the filter's query directly on the connection; no mirror is created in this test, so
    // the sharing has to come from reading the list.
    const QList<TaskEntry> read = TaskFilter::assignedTo(QStringLiteral("u2")).selectQuery(db().tasks())(db().connection());
    ASSERT_EQ(read.size(), 2);
    for (const TaskEntry& task : read)
        EXPECT_EQ(task, storedTask(task.id)) << "read as stored";
    // Which of the two tasks comes first does not matter, as their repeated texts are the same.
    const TaskEntry& a = read.at(0);
    const TaskEntry& b = read.at(1);
    for (const auto& [name, first, second] :
         {std::tuple{"project", &a.projectId, &b.projectId}, std::tuple{"section", &a.sectionId, &b.sectionId},
          std::tuple{"user", &a.userId, &b.userId}, std::tuple{"assignee", &a.assigneeUserId, &b.assigneeUserId},
          std::tuple{"updated by", &a.updatedByUserId, &b.updatedByUserId},
          std::tuple{"currency", &a.feeCurrency, &b.feeCurrency}, std::tuple{"recurrence", &a.recurrenceRule, &b.recurrenceRule}}) {
        ASSERT_TRUE(first->has_value() && second->has_value()) << name;
        EXPECT_EQ((*first)->constData(), (*second)->constData()) << name << " is one copy shared by the tasks";
    }
    // The counterpart of the checks above: different texts have different addresses, so the
    // comparison can tell them apart.
    EXPECT_NE(a.id.constData(), b.id.constData());
}

// A task's labels name the one copy of each label id, counted per link, and stay so
// when the links are read in full again; its row carries them, one set shared by the
// tasks with the same labels.
TEST_F(TaskRowMirrorTextsTest, LabelLinksShareOneIdPerLabelAndCountEachLink)
{
    addTask(QStringLiteral("a"));
    addTask(QStringLiteral("b"));
    addTask(QStringLiteral("c"));
    addTask(QStringLiteral("unlabelled"));
    const QString home = addLabel(QStringLiteral("Дом"));
    const QString work = addLabel(QStringLiteral("Работа"));
    link(QStringLiteral("a"), home);
    link(QStringLiteral("a"), work);
    link(QStringLiteral("b"), home);
    link(QStringLiteral("c"), home);
    // A second link from "a" to the same label under its own link id, so "a" has three links but
    // two labels.
    db().insert(db().taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("a/second"), QStringLiteral("a"), home));
    const std::shared_ptr<TaskRowMirror> mirror = tasks().rowMirror();
    const auto expectRowsCarryTheirLabels = [&] {
        for (const char* id : {"a", "b", "c", "unlabelled"}) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(mirror->find(QString::fromLatin1(id)));
            // Compares pointers: the row must carry the very set the mirror gives for that task
            // id, and for the unlabelled task both are null.
            EXPECT_EQ(mirror->find(QString::fromLatin1(id))->labels(), mirror->labelLinksOf(QString::fromLatin1(id)));
        }
        EXPECT_FALSE(mirror->find(QStringLiteral("unlabelled"))->labels());
        // Both have a single link to the same label, so their sets are equal and must be one
        // object.
        EXPECT_EQ(mirror->find(QStringLiteral("b"))->labels(), mirror->find(QStringLiteral("c"))->labels())
            << "tasks with the same labels share one set";
    };
    const auto expectLinks = [&] {
        mirror->catchUp();
        QStringList ofA = mirror->labelIdsOf(QStringLiteral("a"));
        // Sorting takes the order of the links out of the comparison. A label linked twice is
        // listed twice.
        ofA.sort();
        EXPECT_EQ(ofA, (QStringList{home, home, work}));
        EXPECT_EQ(mirror->linkCount(QStringLiteral("a"), home), 2);
        // Asking for a label the task does not have gives a count of 0.
        EXPECT_EQ(mirror->linkCount(QStringLiteral("b"), work), 0);
        const TaskRowMirror::LabelLinks* ofB = mirror->labelLinksOf(QStringLiteral("b"));
        ASSERT_TRUE(ofB && ofB->size() == 1);
        for (const TaskRowMirror::LabelLink& label : *mirror->labelLinksOf(QStringLiteral("a"))) {
            // labelId points at the id's text, so the condition compares texts and the check
            // inside compares the pointers.
            if (*label.labelId == home)
                EXPECT_EQ(label.labelId, ofB->front().labelId) << "one copy of the label's id";
        }
        expectRowsCarryTheirLabels();
    };
    expectLinks();

    // Read in full again (a write the log could not name), then one link gone.
    db().queryConnection().syncDatabase().rowChanges().markUnknown(QStringLiteral("task_labels"));
    // The same numbers must come out after the second full read. If its links were added to the
    // old counts, "a" would show 4 for this label instead of 2.
    expectLinks();
    // The statement is raw SQL, so the table it touches is named alongside it.
    db().customStatement(QStringLiteral("DELETE FROM task_labels WHERE id = 'a/second'"), {}, {TableUpdate{QStringLiteral("task_labels")}});
    mirror->catchUp();
    // One of the two links is gone and the count drops from 2 to 1; the label stays on the task,
    // and the count for "b" must not move.
    EXPECT_EQ(mirror->linkCount(QStringLiteral("a"), home), 1);
    EXPECT_EQ(mirror->labelLinksOf(QStringLiteral("b"))->front().count, 1);
    expectRowsCarryTheirLabels();
    // The tasks' rows read in full again take their sets back; a row rewritten keeps its.
    db().queryConnection().syncDatabase().rowChanges().markUnknown(QStringLiteral("tasks"));
    mirror->catchUp();
    // The links were not written here, so the newly read task rows have to be joined to the sets
    // the mirror already gives for their ids.
    expectRowsCarryTheirLabels();
    db().update(db().tasks(), TasksCompanion{.title = QStringLiteral("Другое")}, QStringLiteral("id = 'b'"), {});
    mirror->catchUp();
    expectRowsCarryTheirLabels();
    // Needed besides the helper, whose comparisons would also pass if both sides were null.
    EXPECT_TRUE(mirror->find(QStringLiteral("b"))->labels());
    // Its last link gone, a task has none.
    db().customStatement(QStringLiteral("DELETE FROM task_labels WHERE task_id = 'c'"), {}, {TableUpdate{QStringLiteral("task_labels")}});
    mirror->catchUp();
    // With no links left the row has a null pointer, not an empty set, just like a task that never
    // had a label.
    EXPECT_FALSE(mirror->find(QStringLiteral("c"))->labels());
}

} // namespace
} // namespace korvane::test
