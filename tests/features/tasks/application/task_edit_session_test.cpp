#include "features/tasks/application/task_controller_fixture.h"
#include "features/tasks/application/task_edit_session.h"
#include "support/fake_timer_source.h"

#include <QPointer>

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

    std::unique_ptr<TaskEditSession> open()
    {
        auto session = std::make_unique<TaskEditSession>(controller(), storedTask(QStringLiteral("t")), m_timers);
        QObject::connect(session.get(), &TaskEditSession::quickEditApplied,
                         [this](const QString& message) { m_messages << message; });
        return session;
    }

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
        TasksCompanion edit;
        change(edit);
        db().update(db().tasks(), edit, QStringLiteral("id = ?1"), {QStringLiteral("t")});
        session.followStoredRow(storedTask(QStringLiteral("t")));
    }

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
    std::function<void(Session&, FakeTimerSource&)> steps;
    Expected stored;
};

const QDateTime kPicked(QDate(2026, 2, 3), QTime(9, 30));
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
             s.reset();
         },
         {QStringLiteral("Старое название"), QStringLiteral("черновик"), std::nullopt}},
        {"title with quick-add words, Enter",
         [](Session& s, FakeTimerSource&) {
             s->setTitle(QStringLiteral("Позвонить маме завтра"));
             EXPECT_TRUE(s->closeAndFlush());
         },
         {QStringLiteral("Позвонить маме"), std::nullopt, kTomorrow}},
        {"title with quick-add words, taken down: the parsed title is stored",
         [](Session& s, FakeTimerSource& clock) {
             s->setTitle(QStringLiteral("Купить хлеб p1"));
             clock.advance(400); // the timer already stored the raw line
             s.reset();
         },
         {QStringLiteral("Купить хлеб"), std::nullopt, std::nullopt, 1}},
        {"a date picked just before Enter survives the quick edit",
         [](Session& s, FakeTimerSource&) {
             s->setDueDate(kPicked);
             s->setPriority(TaskPriority::P2);
             EXPECT_TRUE(s->closeAndFlush());
         },
         {QStringLiteral("Старое название"), std::nullopt, kPicked, 2}},
        {"blank title refused, then typed again",
         [](Session& s, FakeTimerSource& clock) {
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
             s->setTitle(QString());
             s->setNote(QStringLiteral("не потерять"));
             s->setDueDate(kPicked);
             EXPECT_FALSE(s->closeAndFlush());
             s.reset();
         },
         {QStringLiteral("Старое название"), QStringLiteral("не потерять"), kPicked}},
        {"completion waits for a refused save",
         [](Session& s, FakeTimerSource&) {
             s->setTitle(QString());
             s->setNote(QStringLiteral("текст"));
             EXPECT_FALSE(s->flushBeforeCompletion());
             s->setTitle(QStringLiteral("Готово"));
             EXPECT_TRUE(s->flushBeforeCompletion());
         },
         {QStringLiteral("Готово"), QStringLiteral("текст"), std::nullopt}},
        {"a title over 240 characters is refused with the limit message",
         [](Session& s, FakeTimerSource& clock) {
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
        resetTask();
        Session session = open();
        c.steps(session, m_timers);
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
    EXPECT_FALSE(session->isFormDirty());
    EXPECT_EQ(modifications(), 1);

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

    m_messages.clear();
    session->setTitle(QStringLiteral("Позвонить маме"));
    ASSERT_TRUE(session->commitTitleQuickEdit());
    EXPECT_TRUE(m_messages.isEmpty());
}

namespace {

struct Shown
{
    QString title;
    QString note;
    std::optional<QDateTime> due;
};

struct RemoteCase
{
    const char* name;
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
             s.setNote(QStringLiteral("заметка"));
             remote(setDue);
             remote(rename);
         },
         {kTheirs, QStringLiteral("заметка"), kPicked},
         {kTheirs, QStringLiteral("заметка"), kPicked}},
        {"a title being typed keeps the typed text over a rename",
         [&](TaskEditSession& s, FakeTimerSource&, const auto& remote) {
             s.setTitle(QStringLiteral("Моё название"));
             remote(rename);
             remote(setDue);
         },
         {QStringLiteral("Моё название"), QString(), kPicked},
         {QStringLiteral("Моё название"), std::nullopt, kPicked}},
        {"the title saved, then renamed elsewhere (kept theirs): the close does not undo it",
         [&](TaskEditSession& s, FakeTimerSource& clock, const auto& remote) {
             s.setTitle(QStringLiteral("Моё название"));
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
        session->setAccountLifetime(QPointer<QObject>(account.get()));
        session->setNote(QStringLiteral("перед выходом"));
        if (closedFirst)
            account.reset();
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
    session->setLabels({QStringLiteral("работа")});
    session->followStoredLabels({QStringLiteral("сад")});
    EXPECT_EQ(session->labels(), QStringList{QStringLiteral("работа")});
    m_timers.advance(350);
    EXPECT_EQ(labelNamesOf(QStringLiteral("t")), QStringList{QStringLiteral("работа")});
}

} // namespace korvane::test
