/*
 * Drives a task editor session with typed edits, timer steps and changes from elsewhere, then
 * reads the stored row. Edits collect in a working copy and are saved after a pause of 350 ms, on
 * a close step or when the session is destroyed; a save sends the changed fields. Three tables of
 * cases cover plain editing, edits made elsewhere, and the ways out of the editor in each state.
 * Each case of a table first puts the one shared row back and then opens its own session.
 */
#include "features/tasks/application/task_controller_fixture.h"
#include "features/tasks/application/task_edit_session.h"
#include "support/fake_timer_source.h"

#include <QPointer>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace korvane::test {

namespace {

// One editor over task "t" on a fake clock: steps drive it, then the stored row is
// compared with what the user meant to keep.
class TaskEditSessionTest : public TaskControllerFixture
{
protected:
    // These are the values resetTask puts back, and a case that leaves a field alone expects to
    // find them.
    TaskEditSessionTest()
    {
        addTask(QStringLiteral("t"), [](TasksCompanion& task) {
            task.title = QStringLiteral("Старое название");
            task.priority = qint64(4);
        });
    }

    // The session starts from the row as it is stored now, so a case has to prepare the row before
    // calling this. Its timers come from m_timers, so no save by pause happens until a step
    // advances that clock.
    std::unique_ptr<TaskEditSession> open()
    {
        auto session = std::make_unique<TaskEditSession>(controller(), storedTask(QStringLiteral("t")), m_timers);
        QObject::connect(session.get(), &TaskEditSession::quickEditApplied,
                         [this](const QString& message) { m_messages << message; });
        return session;
    }

    // Counts what was logged since entries were last taken, so a test first takes and drops the
    // older ones.
    int modifications()
    {
        int count = 0;
        for (const QString& entry : takeEntries())
            count += entry.startsWith(QLatin1String("task_modified")) ? 1 : 0;
        return count;
    }

    // Another device changes the task: the row is stored as sync stores it, and
    // the live row reaches the open editor.
    void changeElsewhere(TaskEditSession& session, const std::function<void(TasksCompanion&)>& change)
    {
        // Holds just the fields that change sets, so the update leaves the other columns as they
        // are. It goes to the table directly, past the controller, and the session hears of it
        // through followStoredRow.
        TasksCompanion edit;
        change(edit);
        db().update(db().tasks(), edit, QStringLiteral("id = ?1"), {QStringLiteral("t")});
        session.followStoredRow(storedTask(QStringLiteral("t")));
    }

    // Cases of a table share one row, so each must begin from the same title, note, date and
    // priority. The null values are set explicitly: a field left out would keep what the previous
    // case stored.
    void resetTask()
    {
        db().update(db().tasks(), TasksCompanion().copyWith([](TasksCompanion& t) {
            t.title = QStringLiteral("Старое название");
            t.note = std::nullopt;
            t.dueDate = std::nullopt;
            t.priority = qint64(4);
        }), QStringLiteral("id = ?1"), {QStringLiteral("t")});
    }

    FakeTimerSource m_timers;
    QStringList m_messages;
};

using Session = std::unique_ptr<TaskEditSession>;

// Priority defaults to the seeded 4, so a case names it just when it changes.
struct Expected
{
    QString title;
    std::optional<QString> note;
    std::optional<QDateTime> due;
    qint64 priority = 4;
};

struct Case
{
    const char* name;
    // Takes the owning pointer, not the session, so that a step can destroy the editor itself with
    // reset().
    std::function<void(Session&, FakeTimerSource&)> steps;
    Expected stored;
};

const QDateTime kPicked(QDate(2026, 2, 3), QTime(9, 30));
// The day after the fixture's clock of 15 January, at midnight, which is what the word завтра
// gives when no time is typed.
const QDateTime kTomorrow(QDate(2026, 1, 16), QTime(0, 0));

} // namespace

TEST_F(TaskEditSessionTest, EverySequenceEndsWithTheEditsStored)
{
    const QList<Case> cases = {
        {"typing, then a pause of 350 ms",
         [](Session& s, FakeTimerSource& clock) {
             // The note at 200 ms starts the pause over, so the save comes at 550 ms and carries
             // both fields.
             s->setTitle(QStringLiteral("Новое"));
             clock.advance(200);
             s->setNote(QStringLiteral("заметка"));
             clock.advance(350);
         },
         {QStringLiteral("Новое"), QStringLiteral("заметка"), std::nullopt}},
        {"a date picked and a note typed, closed within 350 ms",
         [](Session& s, FakeTimerSource& clock) {
             s->setDueDate(kPicked);
             clock.advance(100);
             s->setNote(QStringLiteral("позвонить"));
             clock.advance(100);
             // 200 ms have passed since the date was picked and 100 ms since the note, so the
             // timer has not fired: the close has to save both edits itself.
             EXPECT_TRUE(s->closeAndFlush());
         },
         {QStringLiteral("Старое название"), QStringLiteral("позвонить"), kPicked}},
        {"taken down (Escape) within 350 ms of the last keystroke",
         [](Session& s, FakeTimerSource& clock) {
             s->setNote(QStringLiteral("черновик"));
             clock.advance(10);
             // No close step runs here; destroying the session is what stores the note.
             s.reset();
         },
         {QStringLiteral("Старое название"), QStringLiteral("черновик"), std::nullopt}},
        {"title with quick-add words, Enter",
         [](Session& s, FakeTimerSource&) {
             // Closing runs the quick edit: завтра leaves the title and becomes the due date.
             s->setTitle(QStringLiteral("Позвонить маме завтра"));
             EXPECT_TRUE(s->closeAndFlush());
         },
         {QStringLiteral("Позвонить маме"), std::nullopt, kTomorrow}},
        {"title with quick-add words, taken down: the parsed title is stored",
         [](Session& s, FakeTimerSource& clock) {
             s->setTitle(QStringLiteral("Купить хлеб p1"));
             clock.advance(400); // the timer already stored the raw line
             // By now the row holds Купить хлеб p1. Taking the session down still parses the line,
             // so p1 ends up as priority 1 and not in the title.
             s.reset();
         },
         {QStringLiteral("Купить хлеб"), std::nullopt, std::nullopt, 1}},
        {"a date picked just before Enter survives the quick edit",
         [](Session& s, FakeTimerSource&) {
             // The title has no words to apply, so the quick edit on close must not put the stored
             // date and priority back over the ones just chosen.
             s->setDueDate(kPicked);
             s->setPriority(TaskPriority::P2);
             EXPECT_TRUE(s->closeAndFlush());
         },
         {QStringLiteral("Старое название"), std::nullopt, kPicked, 2}},
        {"blank title refused, then typed again",
         [](Session& s, FakeTimerSource& clock) {
             s->setTitle(QStringLiteral("  "));
             s->setNote(QStringLiteral("важно"));
             // The refusal keeps both edits in the session. Once the title is valid, the next
             // pause saves the note along with it and clears the error.
             EXPECT_FALSE(s->closeAndFlush());
             EXPECT_EQ(s->saveError(), QStringLiteral("Введите название задачи"));
             s->setTitle(QStringLiteral("Вернул название"));
             clock.advance(350);
             EXPECT_EQ(s->saveError(), std::nullopt);
         },
         {QStringLiteral("Вернул название"), QStringLiteral("важно"), std::nullopt}},
        {"blank title refused, then taken down: the other edits are kept",
         [](Session& s, FakeTimerSource&) {
             s->setTitle(QString());
             s->setNote(QStringLiteral("не потерять"));
             s->setDueDate(kPicked);
             EXPECT_FALSE(s->closeAndFlush());
             // Going away cannot be refused, so the blank title is given up and the stored one
             // stays, while the note and the date are written.
             s.reset();
         },
         {QStringLiteral("Старое название"), QStringLiteral("не потерять"), kPicked}},
        {"completion waits for a refused save",
         [](Session& s, FakeTimerSource&) {
             s->setTitle(QString());
             s->setNote(QStringLiteral("текст"));
             // A false result tells the caller not to complete yet; the same call succeeds once
             // the title is filled in, and the note typed earlier is saved with it.
             EXPECT_FALSE(s->flushBeforeCompletion());
             s->setTitle(QStringLiteral("Готово"));
             EXPECT_TRUE(s->flushBeforeCompletion());
         },
         {QStringLiteral("Готово"), QStringLiteral("текст"), std::nullopt}},
        {"a title over 240 characters is refused with the limit message",
         [](Session& s, FakeTimerSource& clock) {
             // 241 is one over the limit and 240 is the longest title accepted, so the pair fixes
             // the edge.
             s->setTitle(QString(241, QLatin1Char('x')));
             clock.advance(350);
             EXPECT_EQ(s->saveError(), QStringLiteral("Название задачи должно быть не длиннее 240 символов"));
             s->setTitle(QString(240, QLatin1Char('x')));
             clock.advance(350);
         },
         {QString(240, QLatin1Char('x')), std::nullopt, std::nullopt}},
        {"a note of spaces is stored as no note; a cleared date as none",
         [](Session& s, FakeTimerSource& clock) {
             // A note of three spaces counts as empty and is stored as null, not as an empty
             // string.
             s->setNote(QStringLiteral("   "));
             s->setDueDate(std::nullopt);
             clock.advance(350);
         },
         {QStringLiteral("Старое название"), std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetTask();
        Session session = open();
        c.steps(session, m_timers);
        // Does nothing if a step has already destroyed the session. Otherwise it runs the saving
        // done on teardown, so the row is compared after the last possible write.
        session.reset();
        const TaskEntry stored = storedTask(QStringLiteral("t"));
        EXPECT_EQ(stored.title, c.stored.title);
        EXPECT_EQ(stored.note, c.stored.note);
        EXPECT_EQ(stored.dueDate, c.stored.due);
        EXPECT_EQ(stored.priority, c.stored.priority);
    }
}

// The first edit alone would be saved at 350 ms. The edits at 300 ms start the pause again, so at
// 649 ms nothing is stored yet, and at 650 ms one save takes both title and date.
TEST_F(TaskEditSessionTest, ABurstOfEditsIsOneSave)
{
    Session session = open();
    takeEntries();
    session->setTitle(QStringLiteral("Н"));
    m_timers.advance(300);
    session->setTitle(QStringLiteral("На"));
    session->setDueDate(kPicked);
    m_timers.advance(349);
    EXPECT_EQ(storedTask(QStringLiteral("t")).title, QStringLiteral("Старое название"));
    EXPECT_TRUE(session->isSavePending());
    m_timers.advance(1);
    EXPECT_EQ(storedTask(QStringLiteral("t")).title, QStringLiteral("На"));
    EXPECT_EQ(modifications(), 1);
    EXPECT_FALSE(session->isDirty());
}

TEST_F(TaskEditSessionTest, LabelsAloneAreSavedInTheOrderChosen)
{
    Session session = open();
    session->followStoredLabels({});
    takeEntries();
    session->setLabels({QStringLiteral("дом"), QStringLiteral("авто")});
    m_timers.advance(350);
    EXPECT_EQ(labelNamesOf(QStringLiteral("t")), (QStringList{QStringLiteral("авто"), QStringLiteral("дом")}));
    // Labels have their own dirty flag, so changing them does not mark the form; the save still
    // logs one modification.
    EXPECT_FALSE(session->isFormDirty());
    EXPECT_EQ(modifications(), 1);

    // A label of 51 characters is one over the limit. The refused list stays dirty, so it remains
    // in the editor to be corrected.
    session->setLabels({QStringLiteral("дом"), QString(51, QLatin1Char('m'))});
    m_timers.advance(350);
    EXPECT_EQ(session->saveError(), QStringLiteral("Название метки должно быть не длиннее 50 символов"));
    EXPECT_TRUE(session->isLabelsDirty());
}

TEST_F(TaskEditSessionTest, QuickEditReportsWhatItAppliedAndReloadsTheWorkingCopy)
{
    Session session = open();
    session->setTitle(QStringLiteral("Позвонить маме завтра"));
    // Applies the words without closing, so the session has to load the result: the title loses
    // завтра and the date becomes 16 January at midnight. The message names just what was applied,
    // here the date.
    ASSERT_TRUE(session->commitTitleQuickEdit());
    EXPECT_EQ(session->title(), QStringLiteral("Позвонить маме"));
    EXPECT_EQ(session->dueDate(), kTomorrow);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("Применено: дата")});

    m_messages.clear();
    // The text is already what is stored and holds no words to apply, so the call succeeds without
    // a message.
    session->setTitle(QStringLiteral("Позвонить маме"));
    ASSERT_TRUE(session->commitTitleQuickEdit());
    EXPECT_TRUE(m_messages.isEmpty());
}

namespace {

// The note is a plain string because the editor shows an empty field where the row holds null,
// unlike Expected, which describes the row.
struct Shown
{
    QString title;
    QString note;
    std::optional<QDateTime> due;
};

struct RemoteCase
{
    const char* name;
    // The third argument applies a change from elsewhere to the stored row and to this session.
    // The session comes by reference because it has to be alive after the steps, when the shown
    // values are read.
    std::function<void(TaskEditSession&, FakeTimerSource&, const std::function<void(std::function<void(TasksCompanion&)>)>&)>
        steps;
    Shown shown;      // what the editor shows at the end, before it goes
    Expected stored;  // what is stored once it has gone
};

const QString kTheirs = QStringLiteral("Название с другого устройства");

} // namespace

// Another device edits the task while it is open here: what the user did not touch
// follows the stored row and is never written back; what the user typed wins.
TEST_F(TaskEditSessionTest, EditsElsewhereAreShownAndNeverOverwritten)
{
    const auto rename = [](TasksCompanion& t) { t.title = kTheirs; };
    const auto setDue = [](TasksCompanion& t) { t.dueDate = kPicked; };
    const QList<RemoteCase> cases = {
        {"renamed elsewhere, closed without touching the title",
         [&](TaskEditSession& s, FakeTimerSource&, const auto& remote) {
             // The session opened with the old title. If the close wrote fields the user had not
             // touched, it would undo the rename.
             remote(rename);
             EXPECT_TRUE(s.closeAndFlush());
         },
         {kTheirs, QString(), std::nullopt},
         {kTheirs, std::nullopt, std::nullopt}},
        {"a date set elsewhere survives a note-only edit",
         [&](TaskEditSession& s, FakeTimerSource& clock, const auto& remote) {
             remote(setDue);
             s.setNote(QStringLiteral("заметка"));
             clock.advance(350);
         },
         {QStringLiteral("Старое название"), QStringLiteral("заметка"), kPicked},
         {QStringLiteral("Старое название"), QStringLiteral("заметка"), kPicked}},
        {"a date set elsewhere after the note was typed, then taken down",
         [&](TaskEditSession& s, FakeTimerSource&, const auto& remote) {
             // Nothing advances the clock, so the note is still pending when both changes arrive.
             // They fill the untouched title and date without disturbing the note, which is stored
             // when the session goes.
             s.setNote(QStringLiteral("заметка"));
             remote(setDue);
             remote(rename);
         },
         {kTheirs, QStringLiteral("заметка"), kPicked},
         {kTheirs, QStringLiteral("заметка"), kPicked}},
        {"a title being typed keeps the typed text over a rename",
         [&](TaskEditSession& s, FakeTimerSource&, const auto& remote) {
             // The choice is made field by field: the typed title stands against the rename, while
             // the date, untouched here, follows the row.
             s.setTitle(QStringLiteral("Моё название"));
             remote(rename);
             remote(setDue);
         },
         {QStringLiteral("Моё название"), QString(), kPicked},
         {QStringLiteral("Моё название"), std::nullopt, kPicked}},
        {"the title saved, then renamed elsewhere (kept theirs): the close does not undo it",
         [&](TaskEditSession& s, FakeTimerSource& clock, const auto& remote) {
             s.setTitle(QStringLiteral("Моё название"));
             // After this save the title is no longer a pending edit, so the later rename replaces
             // it. The note typed next stays pending and must not drag the older title along when
             // the close writes it.
             clock.advance(350);
             s.setNote(QStringLiteral("ещё не сохранено"));
             remote(rename);
             EXPECT_TRUE(s.closeAndFlush());
         },
         {kTheirs, QStringLiteral("ещё не сохранено"), std::nullopt},
         {kTheirs, QStringLiteral("ещё не сохранено"), std::nullopt}},
        {"completed after a change elsewhere: only the note is written",
         [&](TaskEditSession& s, FakeTimerSource&, const auto& remote) {
             s.setNote(QStringLiteral("итог"));
             remote(setDue);
             EXPECT_TRUE(s.flushBeforeCompletion());
         },
         {QStringLiteral("Старое название"), QStringLiteral("итог"), kPicked},
         {QStringLiteral("Старое название"), QStringLiteral("итог"), kPicked}},
        {"a viewer changes nothing",
         [&](TaskEditSession& s, FakeTimerSource& clock, const auto&) {
             s.setReadOnly(true);
             // In read-only mode these setters return false and leave the working copy alone, so
             // the close has nothing to write and may go.
             EXPECT_FALSE(s.setTitle(QStringLiteral("Чужая задача")));
             EXPECT_FALSE(s.setNote(QStringLiteral("заметка")));
             EXPECT_FALSE(s.setDueDate(kPicked));
             EXPECT_FALSE(s.setLabels({QStringLiteral("дом")}));
             clock.advance(350);
             EXPECT_TRUE(s.closeAndFlush());
         },
         {QStringLiteral("Старое название"), QString(), std::nullopt},
         {QStringLiteral("Старое название"), std::nullopt, std::nullopt}},
        {"made a viewer with edits pending: they are given up and the stored values shown",
         [&](TaskEditSession& s, FakeTimerSource& clock, const auto&) {
             s.setNote(QStringLiteral("заметка"));
             s.setDueDate(kPicked);
             // The switch drops the pending edits and the working copy shows the stored values
             // again. When 350 ms then pass, no save follows.
             s.setReadOnly(true);
             clock.advance(350);
         },
         {QStringLiteral("Старое название"), QString(), std::nullopt},
         {QStringLiteral("Старое название"), std::nullopt, std::nullopt}},
    };
    for (const RemoteCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetTask();
        Session session = open();
        const auto remote = [&](std::function<void(TasksCompanion&)> change) { changeElsewhere(*session, change); };
        c.steps(*session, m_timers, remote);
        EXPECT_EQ(session->title(), c.shown.title);
        EXPECT_EQ(session->note(), c.shown.note);
        EXPECT_EQ(session->dueDate(), c.shown.due);
        // An edit still pending is written here, so the row is read after this and the shown
        // values before it.
        session.reset();
        const TaskEntry stored = storedTask(QStringLiteral("t"));
        EXPECT_EQ(stored.title, c.stored.title);
        EXPECT_EQ(stored.note, c.stored.note);
        EXPECT_EQ(stored.dueDate, c.stored.due);
    }
}

// A save sends the fields the user changed, as the patch intent that sync pushes.
TEST_F(TaskEditSessionTest, ASaveCarriesOnlyTheChangedFields)
{
    Session session = open();
    takeIntents();
    session->setNote(QStringLiteral("заметка"));
    session->setDueDate(kPicked);
    m_timers.advance(350);
    const QStringList intents = takeIntents();
    // Two edits within one pause make one intent. Untouched columns are absent from it, so pushing
    // it cannot carry their old values to the server.
    ASSERT_EQ(intents.size(), 1);
    EXPECT_TRUE(intents.first().contains(QLatin1String("\"note\"")));
    EXPECT_TRUE(intents.first().contains(QLatin1String("\"due_date\"")));
    EXPECT_FALSE(intents.first().contains(QLatin1String("\"title\"")));
    EXPECT_FALSE(intents.first().contains(QLatin1String("\"priority\"")));

    // A close with nothing typed writes nothing, and runs no quick edit.
    EXPECT_TRUE(session->closeAndFlush());
    EXPECT_TRUE(takeIntents().isEmpty());
}

// Signing out takes the editor down with the account: what was typed is stored while
// the account is open; once it has closed nothing is written and nothing fails.
TEST_F(TaskEditSessionTest, SigningOutStoresWhileTheAccountIsOpen)
{
    for (const bool closedFirst : {false, true}) {
        SCOPED_TRACE(closedFirst ? "account closed first" : "editor first");
        resetTask();
        auto account = std::make_unique<QObject>();
        Session session = open();
        // A QPointer turns null when its object is destroyed, which is how the session can tell
        // that the account has closed.
        session->setAccountLifetime(QPointer<QObject>(account.get()));
        session->setNote(QStringLiteral("перед выходом"));
        if (closedFirst)
            account.reset();
        // 100 ms is short of the pause, so the write, if there is one, comes from the teardown.
        m_timers.advance(100);
        session.reset();
        EXPECT_EQ(storedTask(QStringLiteral("t")).note,
                  closedFirst ? std::nullopt : std::optional<QString>(QStringLiteral("перед выходом")));
    }
}

TEST_F(TaskEditSessionTest, StoredLabelsFollowUntilTheUserChoosesHisOwn)
{
    Session session = open();
    session->followStoredLabels({QStringLiteral("дом")});
    EXPECT_EQ(session->labels(), QStringList{QStringLiteral("дом")});
    session->followStoredLabels({QStringLiteral("дом"), QStringLiteral("авто")});
    EXPECT_EQ(session->labels(), (QStringList{QStringLiteral("дом"), QStringLiteral("авто")}));
    // From here the labels are the user's own: the сад that arrives next is not shown, and the
    // pause saves работа.
    session->setLabels({QStringLiteral("работа")});
    session->followStoredLabels({QStringLiteral("сад")});
    EXPECT_EQ(session->labels(), QStringList{QStringLiteral("работа")});
    m_timers.advance(350);
    EXPECT_EQ(labelNamesOf(QStringLiteral("t")), QStringList{QStringLiteral("работа")});
}

} // namespace korvane::test

namespace korvane::test {

namespace {

// How a view of the core can go: each runs one step of the core.
enum class WayOut { CloseStep, Leave, Completion, Teardown };

// The text goes into the trace of a failing run and lists the actions that lead to the same step.
// The switch has no default, so a compiler can warn about an enumerator left without a name.
const char* wayOutName(WayOut way)
{
    switch (way) {
    case WayOut::CloseStep:
        return "\"Закрыть\", Enter, Ctrl+Enter";
    case WayOut::Leave:
        return "Escape, click outside, fling, drag, scrim, navigation, link, 900 px";
    case WayOut::Completion:
        return "the check box";
    case WayOut::Teardown:
        return "window teardown, sign-out, account switch";
    }
    return "";
}

// What the person ends up with after one way out.
struct ExitOutcome
{
    // The defaults describe a clean editor: it may go, and the row holds the seeded title and no
    // note.
    bool mayGo = true;
    std::optional<QString> storedNote;
    QString storedTitle = QStringLiteral("Старое название");
    // The reason the view shows (close steps), or the text kept for the next start.
    std::optional<QString> told;
};

struct ExitState
{
    const char* name;
    // Brings the open editor into the state, before the way out.
    std::function<void(TaskEditSessionTest&, TaskEditSession&)> before;
    // Runs around the step itself (a refused file), or nothing.
    std::function<void(TaskEditSessionTest&, bool on)> during;
    // The note the editor shows after a way out that kept it open.
    QString shown;
    // A function of the way out, since the same state can refuse a close step and yet has to let a
    // teardown through.
    std::function<ExitOutcome(WayOut)> expected;
};

const QString kExitTypedNote = QStringLiteral("взять ноутбук");
const QString kExitTheirNote = QStringLiteral("чужая заметка");
const QString kExitTooLongTitle(241, QLatin1Char('x'));
const QString kExitTitleLimit = QStringLiteral("Название задачи должно быть не длиннее 240 символов");

} // namespace

// The functions in the table are handed a TaskEditSessionTest and cast it to this class, which
// holds because the table is run from a test of this class. The using lines make the helpers
// public: calling a protected member through a reference to a base class would not compile.
class TaskEditSessionExitTest : public TaskEditSessionTest
{
public:
    using TaskEditSessionTest::changeElsewhere;
    using TaskEditSessionTest::db;
    using TaskEditSessionTest::storedTask;

    // The row is marked deleted, not removed. With a null pointer the session is not told and
    // finds out when it writes; otherwise markTaskGone stands in for the live row.
    void deleteElsewhere(TaskEditSession* noticedBy)
    {
        db().update(db().tasks(), TasksCompanion().copyWith([](TasksCompanion& t) { t.deletedAt = QDateTime::currentDateTime(); }),
                    QStringLiteral("id = ?1"), {QStringLiteral("t")});
        if (noticedBy)
            noticedBy->markTaskGone();
    }

    // Undoes what the states change in the row, so a state that touches another column needs that
    // column added here. The due date is absent because no state in the table sets it.
    void restoreTask()
    {
        db().update(db().tasks(), TasksCompanion().copyWith([](TasksCompanion& t) {
            t.title = QStringLiteral("Старое название");
            t.note = std::nullopt;
            t.deletedAt = std::nullopt;
            t.isCompleted = false;
        }), QStringLiteral("id = ?1"), {QStringLiteral("t")});
    }

    // Texts handed to the unsaved text keeper during one run.
    QStringList m_kept;
};

// Every way a view of the editing core goes, in every state the editor can be in:
// what is stored, what is shown and what the person was told. Nothing typed is lost
// without a word: a refusal keeps the view with its reason, and a view that cannot be
// kept (the window or the account ending) leaves the text for the next start.
TEST_F(TaskEditSessionExitTest, EveryWayOutStoresWhatWasTypedOrSaysWhy)
{
    const auto typed = [](TaskEditSessionTest&, TaskEditSession& s) { s.setNote(kExitTypedNote); };
    const auto refusedFile = [](TaskEditSessionTest& t, bool on) {
        // While on, writes to the database fail as if the disk were full; passing nullopt ends
        // that.
        static_cast<TaskEditSessionExitTest&>(t).db().connection().setWriteFault(on ? std::optional<int>(SQLITE_FULL)
                                                                                     : std::nullopt);
    };
    const QList<ExitState> states = {
        {"clean", nullptr, nullptr, QString(), [](WayOut) { return ExitOutcome{}; }},
        {"typed", typed, nullptr, kExitTypedNote, [](WayOut) { return ExitOutcome{true, kExitTypedNote}; }},
        {"the file refuses the write", typed, refusedFile, kExitTypedNote,
         [](WayOut way) {
             // A teardown cannot be held back, so the note goes to the keeper. The other ways
             // return false, and the note stays in the editor with the generic error.
             if (way == WayOut::Teardown)
                 return ExitOutcome{true, std::nullopt, QStringLiteral("Старое название"), kExitTypedNote};
             return ExitOutcome{false, std::nullopt, QStringLiteral("Старое название"), TaskEditSession::kGenericSaveError};
         }},
        {"a title the core refuses",
         [](TaskEditSessionTest&, TaskEditSession& s) {
             s.setNote(kExitTypedNote);
             s.setTitle(kExitTooLongTitle);
         },
         nullptr, kExitTypedNote,
         [](WayOut way) {
             // Taken down, the other fields are still stored and the title is kept.
             if (way == WayOut::Teardown)
                 return ExitOutcome{true, kExitTypedNote, QStringLiteral("Старое название"), kExitTooLongTitle};
             // The close steps store the other fields before the title is refused.
             const std::optional<QString> note = way == WayOut::Leave ? std::nullopt : std::optional<QString>(kExitTypedNote);
             return ExitOutcome{false, note, QStringLiteral("Старое название"), kExitTitleLimit};
         }},
        {"a conflict resolved with \"Оставить чужую\"",
         [](TaskEditSessionTest& t, TaskEditSession& s) {
             s.setNote(kExitTypedNote);
             static_cast<TaskEditSessionExitTest&>(t).changeElsewhere(s, [](TasksCompanion& c) { c.note = kExitTheirNote; });
             // Gives up the typed note for the stored one, so no edit is left and each way out
             // leaves their note in place.
             s.keepStoredValues({QStringLiteral("note")});
         },
         nullptr, kExitTheirNote, [](WayOut) { return ExitOutcome{true, kExitTheirNote}; }},
        {"a conflict resolved with \"Оставить мою\"",
         [](TaskEditSessionTest& t, TaskEditSession& s) {
             s.setNote(kExitTypedNote);
             // No call marks the choice: a typed field stands over a changed row by itself, and
             // the way out writes it over theirs.
             static_cast<TaskEditSessionExitTest&>(t).changeElsewhere(s, [](TasksCompanion& c) { c.note = kExitTheirNote; });
         },
         nullptr, kExitTypedNote, [](WayOut) { return ExitOutcome{true, kExitTypedNote}; }},
        {"deleted elsewhere, found by the write",
         [](TaskEditSessionTest& t, TaskEditSession& s) {
             s.setNote(kExitTypedNote);
             // The null argument leaves the session unaware, so the write is what reveals the
             // deletion, and each way but a teardown is refused.
             static_cast<TaskEditSessionExitTest&>(t).deleteElsewhere(nullptr);
         },
         nullptr, kExitTypedNote,
         [](WayOut way) {
             if (way == WayOut::Teardown)
                 return ExitOutcome{true, std::nullopt, QStringLiteral("Старое название"), kExitTypedNote};
             return ExitOutcome{false, std::nullopt, QStringLiteral("Старое название"), TaskEditSession::kTaskGoneError};
         }},
        {"deleted elsewhere, shown by the live row",
         [](TaskEditSessionTest& t, TaskEditSession& s) {
             s.setNote(kExitTypedNote);
             // The session knows before the way out begins, so a close or a leave is not held
             // back, though the error stays on show.
             static_cast<TaskEditSessionExitTest&>(t).deleteElsewhere(&s);
         },
         nullptr, kExitTypedNote,
         [](WayOut way) {
             if (way == WayOut::Teardown)
                 return ExitOutcome{true, std::nullopt, QStringLiteral("Старое название"), kExitTypedNote};
             // Told already: the close steps may go (completing cannot).
             return ExitOutcome{way != WayOut::Completion, std::nullopt, QStringLiteral("Старое название"),
                                TaskEditSession::kTaskGoneError};
         }},
        {"completed elsewhere",
         [](TaskEditSessionTest& t, TaskEditSession& s) {
             s.setNote(kExitTypedNote);
             // A task completed elsewhere still takes the note: it is written just as in the plain
             // typed state.
             static_cast<TaskEditSessionExitTest&>(t).changeElsewhere(s, [](TasksCompanion& c) { c.isCompleted = true; });
         },
         nullptr, kExitTypedNote, [](WayOut) { return ExitOutcome{true, kExitTypedNote}; }},
    };
    // Four ways by nine states make 36 runs over the same row, each with a fresh session and an
    // empty m_kept.
    for (const WayOut way : {WayOut::CloseStep, WayOut::Leave, WayOut::Completion, WayOut::Teardown}) {
        for (const ExitState& state : states) {
            SCOPED_TRACE(std::string(wayOutName(way)) + " / " + state.name);
            restoreTask();
            m_kept.clear();
            Session session = open();
            // The title passed along is the stored one, even when the text being kept is the
            // overlong title typed in its place.
            session->setUnsavedTextKeeper([this](const QString& taskId, const QString& title, const QString& text) {
                EXPECT_EQ(taskId, QStringLiteral("t"));
                EXPECT_EQ(title, QStringLiteral("Старое название"));
                m_kept << text;
            });
            // The clean state has no preparation, and calling an empty std::function would throw.
            if (state.before)
                state.before(*this, *session);
            if (state.during)
                state.during(*this, true);
            // Stays true for a teardown, which returns no answer.
            bool wentAway = true;
            switch (way) {
            case WayOut::CloseStep:
                wentAway = session->closeAndFlush();
                break;
            case WayOut::Leave:
                wentAway = session->leave();
                break;
            case WayOut::Completion:
                wentAway = session->flushBeforeCompletion();
                break;
            case WayOut::Teardown:
                session.reset();
                break;
            }
            // The fault has to end here, because restoreTask writes to the same database at the
            // start of the next run.
            if (state.during)
                state.during(*this, false);
            const ExitOutcome expected = state.expected(way);
            EXPECT_EQ(wentAway, expected.mayGo);
            // Reads the table with no condition on deletedAt, as two of the states leave the row
            // marked deleted.
            const std::optional<TaskEntry> stored =
                db().selectOne(db().tasks(), QStringLiteral("WHERE id = ?1"), {QStringLiteral("t")});
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(stored->note, expected.storedNote);
            EXPECT_EQ(stored->title, expected.storedTitle);
            if (session) {
                // The view shows the working copy: what was typed, or the stored value chosen.
                EXPECT_EQ(session->note(), state.shown);
                // The error is expected when the way out was refused, and also when it was allowed
                // for a task known to be gone. Otherwise the session must show none.
                EXPECT_EQ(session->saveError(), expected.mayGo && !session->isTaskGone() ? std::nullopt : expected.told);
                EXPECT_TRUE(m_kept.isEmpty());
                // The session is destroyed at the end of the run. With the keeper removed and the
                // typed values dropped, that teardown cannot change the row or add to m_kept.
                session->setUnsavedTextKeeper(nullptr);
                session->keepStoredValues({QStringLiteral("title"), QStringLiteral("note")}); // nothing left to write
            } else {
                // For a teardown, told is the text kept and not an error: one entry where
                // something could not be stored, none where nothing was left over.
                EXPECT_EQ(m_kept, expected.told ? QStringList{*expected.told} : QStringList{});
            }
        }
    }
}

// Ticking a recurring task right after typing quick-add words into its title applies
// the words first and completes after: the next occurrence follows the date the words
// set, and nothing runs the words again over the completed row.
TEST_F(TaskEditSessionExitTest, CompletingAppliesTheTypedWordsFirst)
{
    db().update(db().tasks(), TasksCompanion().copyWith([](TasksCompanion& t) {
        t.title = QStringLiteral("Подготовить отчёт");
        t.dueDate = QDateTime(QDate(2026, 1, 15), QTime(0, 0));
        t.recurrenceRule = QStringLiteral("weekly");
    }), QStringLiteral("id = ?1"), {QStringLiteral("t")});
    Session session = open();
    session->setTitle(QStringLiteral("Подготовить отчёт завтра"));
    // Short of the 350 ms pause, so the words are still unsaved when the completion begins.
    m_timers.advance(100);
    // Applies завтра now, which moves the due date from 15 to 16 January before the completion
    // reads it.
    ASSERT_TRUE(session->flushBeforeCompletion());
    controller().setCompleted(QStringLiteral("t"), true);
    // Hands the row as the completion left it to the session, so its teardown starts from that
    // title and date and not from the earlier ones.
    session->followStoredRow(storedTask(QStringLiteral("t")));
    session.reset();
    const TaskEntry stored = storedTask(QStringLiteral("t"));
    EXPECT_EQ(stored.title, QStringLiteral("Подготовить отчёт"));
    // 16 January plus a week. Completing first would have counted from the 15th and given the
    // 22nd, and running the words again afterwards would have set the 16th.
    EXPECT_EQ(stored.dueDate, QDateTime(QDate(2026, 1, 23), QTime(0, 0)));
}

} // namespace korvane::test
