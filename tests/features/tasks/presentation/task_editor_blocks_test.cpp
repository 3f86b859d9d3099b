/*
 * Exercises the parts of the task editor against a real database and a shown window: the
 * recurrence sheet, the mobile detail with its pills, comments and mentions, the conflict banner,
 * the task screen and the task sheets. Most tests write a row, build a widget over it, call pump()
 * so that pending events and deferred deletes run, and then read the widget or the row. Several
 * write to the database while a widget is open, to see that it follows without losing focus or
 * closing twice. The recurrence sheet and the wording helpers are checked directly by value.
 */
#include "features/tasks/presentation/mention_body_text.h"
#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/tasks/presentation/recurrence_picker.h"
#include "features/tasks/presentation/spread_by_days_sheet.h"
#include "features/tasks/presentation/task_check_list.h"
#include "features/tasks/presentation/task_comments.h"
#include "features/tasks/presentation/task_conflict_banner.h"
#include "features/tasks/presentation/task_detail_dialog.h"
#include "features/tasks/presentation/mobile_task_detail.h"
#include "features/tasks/presentation/task_detail_screen.h"
#include "features/tasks/application/task_edit_session.h"
#include "features/tasks/presentation/open_task_edit_session.h"
#include "features/tasks/presentation/task_editor_fixture.h"
#include "features/tasks/presentation/wrapped_text.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/modal_route.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace korvane::test {

namespace {

class TaskEditorBlocksTest : public TaskEditorFixture
{
};

} // namespace

TEST_F(TaskEditorBlocksTest, RecurrenceSheetKeepsTheAnchorAndItsBounds)
{
    // An empty steps means the rule is only opened and written back. A written value of nullopt
    // means that the task ends up with no recurrence.
    struct Case
    {
        const char* initial;
        std::function<void(RecurrenceSheet&)> steps;
        std::optional<QString> written;
    };
    // A rule reads as unit, interval and anchor. Stepping yearly:2:29 by one gives yearly:3:29, so
    // the anchor survives. Case is ignored on reading, and days are written in week order, with
    // Monday as 1 and Thursday as 4. From daily:150 a step up changes nothing and a step down
    // gives 149, so a large stored interval is kept until the user lowers it. An interval of 1 is
    // left out unless days follow it. The 3 in weekdays:3 is not written back, yet it reappears
    // once another unit is chosen.
    const QList<Case> cases = {
        {"monthly:1:31", {}, QStringLiteral("monthly:1:31")}, // the 31st stays the 31st
        {"yearly:2:29", [](RecurrenceSheet& s) { s.stepInterval(1); }, QStringLiteral("yearly:3:29")},
        {"WEEKLY:2", [](RecurrenceSheet& s) { s.chooseUnit(RecurrenceUnit::Daily); }, QStringLiteral("daily:2")},
        {"weekly:1:sun,mon", {}, QStringLiteral("weekly:1:mon,sun")},
        {"weekly", [](RecurrenceSheet& s) { s.toggleDay(4); s.toggleDay(1); }, QStringLiteral("weekly:1:mon,thu")},
        {"daily:150", [](RecurrenceSheet& s) { s.stepInterval(1); s.stepInterval(-1); }, QStringLiteral("daily:149")},
        {"daily", [](RecurrenceSheet& s) { s.stepInterval(-1); }, QStringLiteral("daily")},
        {"weekdays:3", {}, QStringLiteral("weekdays")},
        {"weekdays:3", [](RecurrenceSheet& s) { s.chooseUnit(RecurrenceUnit::Daily); }, QStringLiteral("daily:3")},
        {"weekdays:3", [](RecurrenceSheet& s) { s.chooseUnit(RecurrenceUnit::Weekly); }, QStringLiteral("weekly:3")},
        {"hourly", {}, QStringLiteral("daily")}, // unknown: steps daily, so it opens on "Каждый день"
        {"weekly : 2 : thu", {}, QStringLiteral("weekly:2:thu")}, // blanks around the parts do not count
        {"  ", {}, std::nullopt},
        {"daily:4", [](RecurrenceSheet& s) { s.chooseUnit(std::nullopt); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial);
        RecurrenceSheet sheet(QString::fromLatin1(c.initial));
        // Calling an empty std::function throws, so cases without steps have to be skipped here.
        if (c.steps)
            c.steps(sheet);
        EXPECT_EQ(sheet.buildRule(), c.written);
    }
    // The first step goes from 98 to 99 and the second is held there, which fixes 99 as the upper
    // bound for stepping.
    RecurrenceSheet stepper(QStringLiteral("daily:98"));
    stepper.stepInterval(1);
    stepper.stepInterval(1);
    EXPECT_EQ(stepper.interval(), 99);
}

TEST_F(TaskEditorBlocksTest, MobileDetailSavesTheNoteOnCloseAndKeepsItThroughATitleCommit)
{
    window.resize(390, 844);
    // Counts calls of the close callback. The block below destroys the first detail before the
    // second is built, so the second session starts from a row that already has the first note.
    int closes = 0;
    {
        MobileTaskDetail detail(scope(), openTaskEditSession(scope(), storedTask(QStringLiteral("t"))), {}, [&] { ++closes; }, {}, false, &window);
        pump(); // the right to edit is known
        detail.noteField()->setPlainText(QStringLiteral("взять ноутбук"));
        detail.closeWithSave(); // well within 400 ms
        EXPECT_EQ(storedTask(QStringLiteral("t")).note, QStringLiteral("взять ноутбук"));
        EXPECT_EQ(closes, 1);
    }
    MobileTaskDetail detail(scope(), openTaskEditSession(scope(), storedTask(QStringLiteral("t"))), {}, {}, {}, false, &window);
    pump();
    // This note is still unsaved when the title is committed. The commit reloads the working copy
    // after parsing "завтра", so the note has to be stored with it and not replaced by the earlier
    // one.
    detail.noteField()->setPlainText(QStringLiteral("новая заметка"));
    detail.startTitleEdit();
    detail.titleField()->setText(QStringLiteral("Подготовить отчёт завтра"));
    detail.commitTitle();
    const TaskEntry stored = storedTask(QStringLiteral("t"));
    EXPECT_EQ(stored.title, QStringLiteral("Подготовить отчёт"));
    EXPECT_EQ(stored.note, QStringLiteral("новая заметка"));
    // Counted from the system date, with midnight because no time was typed.
    EXPECT_EQ(stored.dueDate, QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
}

TEST_F(TaskEditorBlocksTest, MobilePillsListTheSetOnesFirst)
{
    db().update(db().tasks(), TasksCompanion().copyWith([](TasksCompanion& t) {
        // A deadline one minute in the past still counts as set and keeps its pill.
        t.deadline = QDateTime::currentDateTime().addSecs(-60);
    }), QStringLiteral("id = ?1"), {QStringLiteral("t")});
    const QString first = addLabel(QStringLiteral("дом"));
    link(QStringLiteral("t"), first);
    link(QStringLiteral("t"), addLabel(QStringLiteral("авто")));
    link(QStringLiteral("t"), addLabel(QStringLiteral("срочно")));
    MobileTaskDetail detail(scope(), openTaskEditSession(scope(), storedTask(QStringLiteral("t"))), {}, {}, {}, false, &window);
    pump();
    // Two of the six pills are set, the deadline and the labels, and they come before the four
    // empty ones. The label pill names two labels and counts the rest: дом, авто and срочно give
    // "@авто @дом +1", in alphabetical order and not in the order of linking.
    const QStringList pills = detail.pillLabels();
    ASSERT_EQ(pills.size(), 6);
    EXPECT_TRUE(pills.at(0).startsWith(QStringLiteral("Дедлайн: ")));
    EXPECT_EQ(pills.at(1), QStringLiteral("@авто @дом +1"));
    EXPECT_EQ(pills.mid(2), (QStringList{"Дата", "Приоритет", "Напоминание", "Повтор"}));
}

// Changes from elsewhere leave the pills that show the same alone: the focused clear
// button of one stays while another pill changes and moves among the set ones.
TEST_F(TaskEditorBlocksTest, MobilePillsThatShowTheSameStayThroughChanges)
{
    db().update(db().tasks(), TasksCompanion().copyWith([](TasksCompanion& t) {
        t.deadline = QDateTime::currentDateTime().addDays(3);
    }), QStringLiteral("id = ?1"), {QStringLiteral("t")});
    MobileTaskDetail detail(scope(), openTaskEditSession(scope(), storedTask(QStringLiteral("t"))), {}, {}, {}, false, &window);
    pump();
    // A widget gets keyboard focus only in an active window, so the focus checks below depend on
    // this wait.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Searches anew on each call, because pills may be added, hidden or moved between the checks.
    const auto pills = [&] { return detail.findChildren<QWidget*>(QStringLiteral("metaPill")); };
    // QPointer turns null when the button is deleted, so a pill that was rebuilt instead of kept
    // is noticed below.
    QPointer<AppIconButton> clear;
    for (QWidget* pill : pills()) {
        if (!clear)
            clear = pill->findChild<AppIconButton*>();
    }
    ASSERT_TRUE(clear);
    clear->setFocus();
    ASSERT_TRUE(clear->hasFocus());

    struct Change
    {
        const char* name;
        std::function<void(TasksCompanion&)> edit;
        // How many pills should be set after the change. The deadline alone gives 1, and a
        // priority added to it gives 2.
        int setPills;
    };
    const QList<Change> changes{
        {"the title", [](TasksCompanion& t) { t.title = QStringLiteral("Другое"); }, 1},
        {"the priority", [](TasksCompanion& t) { t.priority = qint64(1); }, 2},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        db().update(db().tasks(), TasksCompanion().copyWith(change.edit), QStringLiteral("id = ?1"), {QStringLiteral("t")});
        pump();
        ASSERT_FALSE(clear.isNull());
        EXPECT_TRUE(clear->hasFocus());
        EXPECT_FALSE(clear->isHidden());
        // A set pill is recognised by its clear button. Hidden pills are skipped, since
        // findChildren returns them as well.
        int set = 0;
        for (QWidget* pill : pills())
            set += !pill->isHidden() && pill->findChild<AppIconButton*>() ? 1 : 0;
        EXPECT_EQ(set, change.setPills);
    }
    // The priority pill has moved in front of the deadline, yet the deadline's button kept its
    // focus through that move.
    EXPECT_EQ(detail.pillLabels().at(0), QStringLiteral("P1"));
    EXPECT_TRUE(detail.pillLabels().at(1).startsWith(QStringLiteral("Дедлайн: ")));
}

TEST_F(TaskEditorBlocksTest, ComposerKeepsTheTextUntilItIsStoredAndViewersGetANote)
{
    TaskCommentComposer composer(scope(), QStringLiteral("t"), QStringLiteral("p-work"), &window);
    // One character over the limit. The refusal must leave the text in the field and add no row,
    // so the user can shorten it and send again.
    composer.field()->setPlainText(QString(4001, QLatin1Char('x')));
    composer.send();
    EXPECT_EQ(composer.errorText(), QStringLiteral("Комментарий должен быть не длиннее 4000 символов"));
    EXPECT_EQ(composer.field()->toPlainText().size(), 4001);
    EXPECT_EQ(count(QStringLiteral("task_comments")), 0);
    composer.field()->setPlainText(QStringLiteral("  Готово, проверьте  "));
    composer.send();
    // The field is emptied and the old error removed only now that the comment is stored.
    EXPECT_TRUE(composer.field()->toPlainText().isEmpty());
    EXPECT_TRUE(composer.errorText().isEmpty());
    EXPECT_EQ(count(QStringLiteral("task_comments")), 1);

    // The role is changed before the second composer is built, and pump() lets it load. For a
    // viewer the composer then shows a note in place of the input.
    becomeViewerOf(QStringLiteral("p-work"));
    TaskCommentComposer viewer(scope(), QStringLiteral("t"), QStringLiteral("p-work"), &window);
    pump();
    EXPECT_TRUE(viewer.isReadOnlyNote());
}

TEST_F(TaskEditorBlocksTest, SuggestionsFollowMembersThatArriveAfterTheAtSign)
{
    joinAs(QStringLiteral("p-work"), QStringLiteral("member")); // signed out, nobody can be mentioned
    TaskCommentComposer composer(scope(), QStringLiteral("t"), QStringLiteral("p-work"), &window);
    composer.show();
    auto* suggestions = composer.findChild<MentionSuggestions*>();
    ASSERT_TRUE(suggestions);
    pump();
    EXPECT_TRUE(suggestions->isHidden()) << "no empty frame over a fresh composer";
    composer.field()->setPlainText(QStringLiteral("Посмотри, @Иг"));
    // setPlainText() leaves the cursor at the start, and the mention query depends on the text
    // before the cursor. Moving to the end makes "Иг" the query.
    composer.field()->moveCursor(QTextCursor::End);
    pump();
    EXPECT_TRUE(suggestions->candidates().isEmpty());
    EXPECT_TRUE(suggestions->isHidden());

    // The project's people sync in (or finish loading) while the query stays the same.
    ProfilesCompanion igor = ProfilesCompanion::insert(QStringLiteral("u-igor"));
    igor.displayName = QStringLiteral("Игорь Петров");
    db().insert(db().profiles(), igor);
    // The profile supplies the name to match and the membership makes the person a candidate, so
    // both rows are needed.
    db().membersDao().addMember(QStringLiteral("p-work"), QStringLiteral("u-igor"), QStringLiteral("member"));
    pump();
    // The field was not touched after the inserts, so the list must have refreshed from the data
    // alone. "Иг" matches the start of "Игорь Петров".
    ASSERT_EQ(suggestions->candidates().size(), 1);
    EXPECT_EQ(suggestions->candidates().first().userId, QStringLiteral("u-igor"));
    EXPECT_FALSE(suggestions->isHidden());
}

TEST_F(TaskEditorBlocksTest, ConflictBannerCanAlwaysBeLeft)
{
    struct Case
    {
        const char* patch;
        // Object name of the button to press. findChild looks it up by that name, so renaming it
        // in the banner breaks the case.
        const char* button;
    };
    const Case cases[] = {
        {R"({"title":{"base":"А","next":"Б","server":"В"}})", "conflictKeepTheirs"},
        {R"({"title":{"base":"А","next":"Б","server":"В"}})", "conflictKeepMine"},
        {"not json at all", "conflictDismiss"}, // unreadable, still shown and dismissable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patch);
        // Each pass stores a conflict for the same task again, after the button of the pass before
        // has cleared its own. The banner is built afterwards and picks the conflict up during
        // pump().
        db().insert(db().taskEditConflicts(), TaskEditConflictsCompanion::insert(QStringLiteral("t"), 1, 2, QString::fromUtf8(c.patch)));
        TaskConflictBanner banner(scope(), QStringLiteral("t"), &window);
        pump();
        ASSERT_TRUE(banner.conflict().has_value());
        auto* button = banner.findChild<AppButton*>(QLatin1String(c.button));
        ASSERT_NE(button, nullptr);
        button->click();
        pump();
        EXPECT_FALSE(banner.conflict().has_value());
    }
}

// A newer conflict arriving while the banner is open changes its text in place: the
// button the user is on stays, with its focus.
TEST_F(TaskEditorBlocksTest, ANewerConflictKeepsTheBannersButtons)
{
    db().insert(db().taskEditConflicts(), TaskEditConflictsCompanion::insert(
                                              QStringLiteral("t"), 1, 2, QStringLiteral(R"({"title":{"base":"А","next":"Б","server":"В"}})")));
    TaskConflictBanner banner(scope(), QStringLiteral("t"), &window);
    banner.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    pump();
    // Held weakly, so that a banner which rebuilds its buttons leaves this pointer null instead of
    // dangling.
    const QPointer<AppButton> keepMine = banner.findChild<AppButton*>(QStringLiteral("conflictKeepMine"));
    ASSERT_TRUE(keepMine);
    keepMine->setFocus();
    ASSERT_TRUE(keepMine->hasFocus());
    const QString first = banner.findChild<QLabel*>(QStringLiteral("conflictText"))->text();

    // Differs from the first conflict in the server's title and adds a description, so the banner
    // has to show another text.
    db().insert(db().taskEditConflicts(),
                TaskEditConflictsCompanion::insert(QStringLiteral("t"), 3, 4,
                                                   QStringLiteral(R"({"title":{"base":"А","next":"Б","server":"Г"},)"
                                                                  R"("description":{"base":"","next":"мой","server":"их"}})")));
    // The new text arrives through the event loop, so the check is repeated until it holds or
    // times out.
    QTRY_VERIFY(banner.findChild<QLabel*>(QStringLiteral("conflictText"))->text() != first);
    pump();
    ASSERT_TRUE(keepMine) << "the banner's buttons stay";
    // Finding a button under this name is not enough, as a rebuilt one would match too. Comparing
    // pointers shows that it is the same object.
    EXPECT_EQ(banner.findChild<AppButton*>(QStringLiteral("conflictKeepMine")), keepMine.data());
    EXPECT_TRUE(keepMine->hasFocus());
    EXPECT_TRUE(keepMine->isVisible());
}

TEST_F(TaskEditorBlocksTest, TaskScreenFollowsWidthAndClosesOnceWhenTheTaskGoes)
{
    int closes = 0;
    TaskDetailScreen screen(scope(), QStringLiteral("t"), {}, [&] { ++closes; }, {}, false, &window);
    // 899 and 900 are the two sides of the breakpoint: below 900 the mobile detail is shown, from
    // 900 on the panel. Resizing the same screen must replace one with the other.
    screen.resize(899, 800);
    screen.show();
    pump();
    EXPECT_NE(screen.mobileDetail(), nullptr);
    screen.resize(900, 800);
    pump();
    EXPECT_EQ(screen.mobileDetail(), nullptr);
    EXPECT_NE(screen.panel(), nullptr);
    // The task goes by having its deletion time set, and the row itself stays. The screen has to
    // treat that as gone and call its close callback.
    db().update(db().tasks(), TasksCompanion().copyWith([](TasksCompanion& t) { t.deletedAt = QDateTime::currentDateTime(); }),
                QStringLiteral("id = ?1"), {QStringLiteral("t")});
    pump();
    // A second round gives a repeated close the chance to show up in the count.
    pump();
    EXPECT_EQ(closes, 1);

    TaskDetailScreen missing(scope(), QStringLiteral("nope"), {}, {}, {}, false, &window);
    pump();
    EXPECT_TRUE(missing.showsMissingTask());
}

TEST_F(TaskEditorBlocksTest, TaskSheetsAreCountedWhileOpen)
{
    window.resize(390, 844);
    // The counter is one instance for the whole process, so a sheet left open by an earlier test
    // would already fail here.
    ASSERT_EQ(TaskSheetVisibility::instance().openCount(), 0);
    ModalRoute* first = showTaskDetailSheet(&window, scope(), QStringLiteral("t"));
    ModalRoute* second = showTaskDetailSheet(&window, scope(), QStringLiteral("t"));
    // A closed route goes with its sheet: what it answered is counted, not asked later.
    int firstAnswers = 0;
    QObject::connect(first, &ModalRoute::finished, &window, [&firstAnswers] { ++firstAnswers; });
    pump();
    EXPECT_EQ(TaskSheetVisibility::instance().openCount(), 2);
    auto* sheet = window.findChild<DraggableTaskSheet*>();
    ASSERT_NE(sheet, nullptr);
    second->close();
    pump();
    EXPECT_EQ(TaskSheetVisibility::instance().openCount(), 1);
    // A fast fling down closes the first one, exactly once.
    sheet = window.findChild<DraggableTaskSheet*>();
    sheet->release(701);
    // Both releases run before pump() carries out deferred deletes. The second one meets a sheet
    // that is already closing and must not finish the route again.
    sheet->release(701);
    pump();
    EXPECT_EQ(firstAnswers, 1);
    EXPECT_EQ(TaskSheetVisibility::instance().openCount(), 0);
}

TEST_F(TaskEditorBlocksTest, SpreadRangeSummaryAndCommentWording)
{
    const QDate today(2026, 3, 10);
    // Without a due date the range runs from today for seven more days. A due date later today
    // gives just today, and one from yesterday is ignored in favour of the default range.
    EXPECT_EQ(initialSpreadRange(today, std::nullopt), std::make_pair(today, today.addDays(7)));
    EXPECT_EQ(initialSpreadRange(today, QDateTime(today, QTime(18, 0))), std::make_pair(today, today));
    EXPECT_EQ(initialSpreadRange(today, QDateTime(today.addDays(-1), QTime(0, 0))), std::make_pair(today, today.addDays(7)));
    // Both ends count, so 10 to 17 March makes 8 days. With weekdays only, the number is still the
    // length of the whole range: 10 to 11 March gives 2.
    EXPECT_EQ(spreadSummary(3, today, today.addDays(7), false), QStringLiteral("Подзадач: 3 · на 8 дн."));
    EXPECT_EQ(spreadSummary(3, today, today.addDays(1), true), QStringLiteral("Подзадач: 3 · по будням в промежутке 2 дн."));

    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    // The label shortens with distance: the time alone for today, day and month with the time
    // within the same year, and the date without a time for another year.
    EXPECT_EQ(commentTimeLabel(QDateTime(QDate(2026, 3, 10), QTime(9, 5)), now), QStringLiteral("09:05"));
    EXPECT_EQ(commentTimeLabel(QDateTime(QDate(2026, 1, 3), QTime(9, 5)), now), QStringLiteral("3 янв., 09:05"));
    EXPECT_EQ(commentTimeLabel(QDateTime(QDate(2025, 1, 3), QTime(9, 5)), now), QStringLiteral("3 янв. 2025"));
    // The longer name wins where two fit: "@Анна Петрова" is one accent of 13 characters including
    // the sign, not "@Анна" alone. The second mention matches despite its lower case and starts at
    // 21, after the 13 characters, a space, "глянь," and another space.
    const auto accents = mentionAccents(QStringLiteral("@Анна Петрова глянь, @анна"), {QStringLiteral("Анна Петрова"), QStringLiteral("Анна")});
    ASSERT_EQ(accents.size(), 2);
    EXPECT_EQ(accents.at(0).length, 13);
    EXPECT_EQ(accents.at(1).start, 21);
}

} // namespace korvane::test
