/*
 * Edits a stored task through one session at a time and compares the database row with the edits
 * the user should keep. open() builds the session from the row as it stands at that moment. The
 * steps then change fields, move the fake clock, flush or destroy the session, and storedTask()
 * reads the result. A save can come from a 350 ms pause, from an explicit flush or from
 * destruction of the session, and the table mixes these paths. The later tests look at timing,
 * labels and the quick-edit message one by one.
 */
#include "features/tasks/application/task_controller_fixture.h"
#include "features/tasks/presentation/task_edit_session.h"
#include "shared/widgets/fake_timer_source.h"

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
    TaskEditSessionTest()
    {
        addTask(QStringLiteral("t"), [](TasksCompanion& task) {
            task.title = QStringLiteral("Старое название");
            task.priority = qint64(4);
        });
    }

    // The row is read here, so any change to it has to be written before this call. The handler
    // captures the fixture and the connection ends with the session, which each test holds as a
    // local and so destroys before the fixture.
    std::unique_ptr<TaskEditSession> open()
    {
        auto session = std::make_unique<TaskEditSession>(controller(), storedTask(QStringLiteral("t")), m_timers);
        QObject::connect(session.get(), &TaskEditSession::quickEditApplied,
                         [this](const QString& message) { m_messages << message; });
        return session;
    }

    // Matches by prefix, so whatever follows the entry's name does not matter. Tests call
    // takeEntries() once beforehand and drop the result, which keeps setup entries out of the
    // count.
    int modifications()
    {
        int count = 0;
        for (const QString& entry : takeEntries())
            count += entry.startsWith(QLatin1String("task_modified")) ? 1 : 0;
        return count;
    }

    // Shared by all cases of the table, so their steps rely on intervals and not on an absolute
    // time.
    FakeTimerSource m_timers;
    QStringList m_messages;
};

using Session = std::unique_ptr<TaskEditSession>;

// The default priority equals the one the row is reset to, so a case names a priority only when
// its steps change it.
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
    // The session comes as a reference to its owning pointer, because some cases destroy it
    // themselves to imitate the editor being taken down.
    std::function<void(Session&, FakeTimerSource&)> steps;
    Expected stored;
};

const QDateTime kPicked(QDate(2026, 2, 3), QTime(9, 30));
// Midnight, because the typed word "завтра" carries no time. The value fits only while the
// controller's current day is 15 January 2026.
const QDateTime kTomorrow(QDate(2026, 1, 16), QTime(0, 0));

} // namespace

TEST_F(TaskEditSessionTest, EverySequenceEndsWithTheEditsStored)
{
    const QList<Case> cases = {
        {"typing, then a pause of 350 ms",
         [](Session& s, FakeTimerSource& clock) {
             s->setTitle(QStringLiteral("Новое"));
             clock.advance(200);
             s->setNote(QStringLiteral("заметка"));
             clock.advance(350);
         },
         {QStringLiteral("Новое"), QStringLiteral("заметка"), std::nullopt}},
        {"a date picked and a note typed, closed within 350 ms",
         [](Session& s, FakeTimerSource& clock) {
             // Only 200 ms pass in all, so no pause has been long enough to save. Closing has to
             // write both the date and the note.
             s->setDueDate(kPicked);
             clock.advance(100);
             s->setNote(QStringLiteral("позвонить"));
             clock.advance(100);
             EXPECT_TRUE(s->closeAndFlush());
         },
         {QStringLiteral("Старое название"), QStringLiteral("позвонить"), kPicked}},
        {"taken down (Escape) within 350 ms of the last keystroke",
         [](Session& s, FakeTimerSource& clock) {
             s->setNote(QStringLiteral("черновик"));
             clock.advance(10);
             // 340 ms of the pause are still to run, so the session's destruction is what has to
             // write the note.
             s.reset();
         },
         {QStringLiteral("Старое название"), QStringLiteral("черновик"), std::nullopt}},
        {"title with quick-add words, Enter",
         [](Session& s, FakeTimerSource&) {
             // Closing parses the title: "завтра" leaves the text and becomes the due date, while
             // the priority stays 4.
             s->setTitle(QStringLiteral("Позвонить маме завтра"));
             EXPECT_TRUE(s->closeAndFlush());
         },
         {QStringLiteral("Позвонить маме"), std::nullopt, kTomorrow}},
        {"title with quick-add words, taken down: the parsed title is stored",
         [](Session& s, FakeTimerSource& clock) {
             // Taking the editor down must still parse the title although no save is waiting: "p1"
             // is cut from the text and the priority becomes 1.
             s->setTitle(QStringLiteral("Купить хлеб p1"));
             clock.advance(400); // the timer already stored the raw line
             s.reset();
         },
         {QStringLiteral("Купить хлеб"), std::nullopt, std::nullopt, 1}},
        {"a date picked just before Enter survives the quick edit",
         [](Session& s, FakeTimerSource&) {
             // The title holds no quick-add words, so the quick edit has nothing to apply. It must
             // not put older values over the new date or over P2, which is stored as 2.
             s->setDueDate(kPicked);
             s->setPriority(TaskPriority::P2);
             EXPECT_TRUE(s->closeAndFlush());
         },
         {QStringLiteral("Старое название"), std::nullopt, kPicked, 2}},
        {"blank title refused, then typed again",
         [](Session& s, FakeTimerSource& clock) {
             // Spaces alone count as blank. The refusal leaves the session usable with the note
             // still held, and the next successful save stores both and clears the error.
             s->setTitle(QStringLiteral("  "));
             s->setNote(QStringLiteral("важно"));
             EXPECT_FALSE(s->closeAndFlush());
             EXPECT_EQ(s->saveError(), QStringLiteral("Введите название задачи"));
             s->setTitle(QStringLiteral("Вернул название"));
             clock.advance(350);
             EXPECT_EQ(s->saveError(), std::nullopt);
         },
         {QStringLiteral("Вернул название"), QStringLiteral("важно"), std::nullopt}},
        {"blank title refused, then taken down: the other edits are kept",
         [](Session& s, FakeTimerSource&) {
             // Nobody can retype the title once the session is gone, so the stored title stays and
             // only the note and date are written.
             s->setTitle(QString());
             s->setNote(QStringLiteral("не потерять"));
             s->setDueDate(kPicked);
             EXPECT_FALSE(s->closeAndFlush());
             s.reset();
         },
         {QStringLiteral("Старое название"), QStringLiteral("не потерять"), kPicked}},
        {"completion waits for a refused save",
         [](Session& s, FakeTimerSource&) {
             // A false result tells the caller not to complete the task yet. Once the title is
             // valid, the same call returns true and the note from the refused attempt is stored
             // too.
             s->setTitle(QString());
             s->setNote(QStringLiteral("текст"));
             EXPECT_FALSE(s->flushBeforeCompletion());
             s->setTitle(QStringLiteral("Готово"));
             EXPECT_TRUE(s->flushBeforeCompletion());
         },
         {QStringLiteral("Готово"), QStringLiteral("текст"), std::nullopt}},
        {"a title over 240 characters is refused with the limit message",
         [](Session& s, FakeTimerSource& clock) {
             // The limit is inclusive: 241 characters are refused, 240 are stored.
             s->setTitle(QString(241, QLatin1Char('x')));
             clock.advance(350);
             EXPECT_EQ(s->saveError(), QStringLiteral("Название задачи должно быть не длиннее 240 символов"));
             s->setTitle(QString(240, QLatin1Char('x')));
             clock.advance(350);
         },
         {QString(240, QLatin1Char('x')), std::nullopt, std::nullopt}},
        {"a note of spaces is stored as no note; a cleared date as none",
         [](Session& s, FakeTimerSource& clock) {
             s->setNote(QStringLiteral("   "));
             s->setDueDate(std::nullopt);
             clock.advance(350);
         },
         {QStringLiteral("Старое название"), std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one task, so all four compared columns are put back first. This has to
        // precede open(), or the session would start from the last case's values.
        db().update(db().tasks(), TasksCompanion().copyWith([](TasksCompanion& t) {
            t.title = QStringLiteral("Старое название");
            t.note = std::nullopt;
            t.dueDate = std::nullopt;
            t.priority = qint64(4);
        }), QStringLiteral("id = ?1"), {QStringLiteral("t")});
        Session session = open();
        c.steps(session, m_timers);
        // Destroys the session before the row is read, so edits still waiting are written by then.
        // For a case that already reset the pointer this does nothing.
        session.reset();
        const TaskEntry stored = storedTask(QStringLiteral("t"));
        EXPECT_EQ(stored.title, c.stored.title);
        EXPECT_EQ(stored.note, c.stored.note);
        EXPECT_EQ(stored.dueDate, c.stored.due);
        EXPECT_EQ(stored.priority, c.stored.priority);
    }
}

TEST_F(TaskEditSessionTest, ABurstOfEditsIsOneSave)
{
    Session session = open();
    takeEntries();
    session->setTitle(QStringLiteral("Н"));
    m_timers.advance(300);
    session->setTitle(QStringLiteral("На"));
    session->setDueDate(kPicked);
    // The edits at 300 ms restart the pause, moving the save from 350 to 650 ms. At 649 the old
    // title is still stored, and one more millisecond writes title and date as a single
    // modification.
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
    // Gives the session an empty starting set, so the labels chosen below are a change against it.
    session->loadLabels({});
    takeEntries();
    session->setLabels({QStringLiteral("дом"), QStringLiteral("авто")});
    m_timers.advance(350);
    EXPECT_EQ(labelNamesOf(QStringLiteral("t")), (QStringList{QStringLiteral("авто"), QStringLiteral("дом")}));
    // Labels are tracked apart from the form fields: saving them counts as a modification of the
    // task while the form itself stays unchanged.
    EXPECT_FALSE(session->isFormDirty());
    EXPECT_EQ(modifications(), 1);

    // One character over the limit of 50. The refused choice stays marked as unsaved, so it is not
    // lost.
    session->setLabels({QStringLiteral("дом"), QString(51, QLatin1Char('m'))});
    m_timers.advance(350);
    EXPECT_EQ(session->saveError(), QStringLiteral("Название метки должно быть не длиннее 50 символов"));
    EXPECT_TRUE(session->isLabelsDirty());
}

TEST_F(TaskEditSessionTest, QuickEditReportsWhatItAppliedAndReloadsTheWorkingCopy)
{
    Session session = open();
    session->setTitle(QStringLiteral("Позвонить маме завтра"));
    ASSERT_TRUE(session->commitTitleQuickEdit());
    EXPECT_EQ(session->title(), QStringLiteral("Позвонить маме"));
    EXPECT_EQ(session->dueDate(), kTomorrow);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("Применено: дата")});

    // With nothing left to parse, the commit still succeeds but sends no message, so a true result
    // does not mean that something was applied.
    m_messages.clear();
    session->setTitle(QStringLiteral("Позвонить маме"));
    ASSERT_TRUE(session->commitTitleQuickEdit());
    EXPECT_TRUE(m_messages.isEmpty());
}

} // namespace korvane::test
