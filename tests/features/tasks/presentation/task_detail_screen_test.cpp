/*
 * Drives the task editor in its three forms, the wide panel, the mobile detail on a narrow page
 * and the same detail in a sheet, and compares what the widgets show with the stored row of the
 * task "t". The tests loop over tables of cases inside one fixture, so the database row, the close
 * counter and the open screen carry over from one case to the next unless the loop body resets
 * them. A case typically opens a view, edits through its widgets or session, closes it, pumps the
 * event loop and then reads the row back.
 */
#include "features/attachments/domain/attachment_policy.h"
#include "features/attachments/presentation/task_attachments_section.h"
#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/tasks/application/task_edit_session.h"
#include "features/tasks/presentation/round_check_box.h"
#include "features/tasks/presentation/task_check_list.h"
#include "features/tasks/presentation/task_detail_dialog.h"
#include "features/tasks/presentation/task_detail_panel.h"
#include "features/tasks/presentation/mobile_task_detail.h"
#include "features/tasks/presentation/task_detail_screen.h"
#include "features/tasks/presentation/task_editor_fixture.h"
#include "features/tasks/presentation/task_event_card.h"
#include "shared/widgets/app_icon_button.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace korvane::test {

namespace {

class TaskDetailScreenTest : public TaskEditorFixture
{
public:
    // Changes the width of the screen that is already open, so openScreen must have run first. The
    // height stays at 700, leaving width as what varies.
    void resizeScreen(int width)
    {
        m_screen->resize(width, 700);
        // Widgets released with deleteLater are destroyed here rather than at some later turn of
        // the event loop, so a view dropped by the resize cannot still be found or react
        // afterwards.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Compared as exact text with the error shown in the mobile detail, so a change of wording or of
// the 240 limit has to be made here too.
const QString kLimit = QStringLiteral("Название задачи должно быть не длиннее 240 символов");

} // namespace

// A viewer of a shared project reads the task in every view and can change nothing.
TEST_F(TaskDetailScreenTest, AViewerCanChangeNothingInAnyView)
{
    // The role is set before a view opens, so both cases start with a session that is already
    // read-only.
    becomeViewerOf(QStringLiteral("p-work"));
    const struct {
        const char* view;
        std::function<MobileTaskDetail*(TaskDetailScreenTest&)> open;
    } cases[] = {
        {"the task page", [](TaskDetailScreenTest& t) { return t.openScreen(600)->mobileDetail(); }},
        {"the task sheet", [](TaskDetailScreenTest& t) { return t.openSheet(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        MobileTaskDetail* detail = c.open(*this);
        ASSERT_NE(detail, nullptr);
        EXPECT_TRUE(detail->session().isReadOnly());
        // Starting a title edit is a request that a read-only session turns down: the call returns
        // normally and the editing state stays false.
        detail->startTitleEdit();
        EXPECT_FALSE(detail->isEditingTitle());
        EXPECT_TRUE(detail->noteField()->isReadOnly());
        EXPECT_FALSE(detail->findChild<RoundCheckBox*>(QStringLiteral("mobileCheck"))->isEnabled());
        EXPECT_EQ(detail->findChild<AppIconButton*>(QStringLiteral("Убрать")), nullptr);
        // The pills themselves may be present for a viewer; what must be absent is a button inside
        // them.
        for (QWidget* pill : detail->findChildren<QWidget*>(QStringLiteral("metaPill")))
            EXPECT_TRUE(pill->findChildren<AppIconButton*>().isEmpty());
        // This goes past the widgets to the session, which has to refuse the change by itself and
        // report false. Disabled controls alone would not be enough.
        EXPECT_FALSE(detail->session().setTitle(QStringLiteral("Чужое")));
        // Closing with save runs the usual save path, and the stored title must come through it
        // unchanged.
        detail->closeWithSave();
        pump();
        EXPECT_EQ(storedTask(QStringLiteral("t")).title, QStringLiteral("Подготовить отчёт"));
        // Overlays are closed before the screen is released, and the pump lets pending work
        // finish, so the next view starts with nothing left from this one.
        OverlayRegistry::instance().closeAll();
        m_screen.reset();
        pump();
    }
}

// A title the core refuses keeps the mobile detail open with the message, the typed
// title still in its field, whatever closes it, on the task page and in the sheet.
TEST_F(TaskDetailScreenTest, ARefusedSaveKeepsTheMobileDetailOpen)
{
    // One character over the limit: 241 against 240, the shortest length that is refused.
    const QString tooLong(241, QLatin1Char('x'));
    const struct {
        const char* view;
        std::function<MobileTaskDetail*(TaskDetailScreenTest&)> open;
    } views[] = {
        {"the task page", [](TaskDetailScreenTest& t) { return t.openScreen(600)->mobileDetail(); }},
        {"the task sheet", [](TaskDetailScreenTest& t) { return t.openSheet(); }},
    };
    // Three different ways to trigger a save: committing the title, pressing the close button and
    // ticking the task as done. Run in both views, they give six combinations.
    const struct {
        const char* step;
        std::function<void(MobileTaskDetail*)> run;
    } steps[] = {
        {"Готово", [](MobileTaskDetail* d) { d->commitTitle(); }},
        {"Закрыть", [](MobileTaskDetail* d) { d->findChild<AppIconButton*>(QStringLiteral("mobileClose"))->click(); }},
        {"the check box", [](MobileTaskDetail* d) { d->setCompleted(true); }},
    };
    for (const auto& view : views) {
        for (const auto& c : steps) {
            SCOPED_TRACE(std::string(view.view) + " / " + c.step);
            MobileTaskDetail* detail = view.open(*this);
            ASSERT_NE(detail, nullptr);
            detail->startTitleEdit();
            detail->titleField()->setText(tooLong);
            c.run(detail);
            pump();
            EXPECT_EQ(m_closes, 0);
            // Comparing the pointer shows that the same detail survived. A detail closed and built
            // again could show the same text yet would fail here.
            EXPECT_EQ(window.findChild<MobileTaskDetail*>(), detail);
            EXPECT_TRUE(detail->isEditingTitle());
            EXPECT_EQ(detail->titleField()->text(), tooLong);
            EXPECT_EQ(detail->saveErrorText(), kLimit);
            // The row is checked as well as the widgets. For the check box step this means the
            // completion is held back together with the refused title, not stored without it.
            const TaskEntry stored = storedTask(QStringLiteral("t"));
            EXPECT_EQ(stored.title, QStringLiteral("Подготовить отчёт"));
            EXPECT_FALSE(stored.isCompleted);
            // A refusal must not leave the session stuck: once the title is short enough, the same
            // detail saves and closes normally.
            detail->titleField()->setText(QStringLiteral("Подготовить годовой отчёт"));
            detail->closeWithSave();
            pump();
            EXPECT_EQ(storedTask(QStringLiteral("t")).title, QStringLiteral("Подготовить годовой отчёт"));
            OverlayRegistry::instance().closeAll();
            m_screen.reset();
            // The successful close above may have been counted, and the next combination expects
            // to start from zero.
            m_closes = 0;
            // Puts the original title back, since the next combination expects to find it in the
            // row after its own refused save.
            db().update(db().tasks(), TasksCompanion().copyWith([](TasksCompanion& t) { t.title = QStringLiteral("Подготовить отчёт"); }),
                        QStringLiteral("id = ?1"), {QStringLiteral("t")});
            pump();
        }
    }
}

// Crossing 900 px while editing hands the same working copy to the other view: what
// was typed is shown there and stored, never replaced by the row read before it.
TEST_F(TaskDetailScreenTest, CrossingNineHundredPixelsKeepsWhatWasTyped)
{
    // The widths 1000 and 600 lie on either side of the 900 px boundary, so each resize swaps the
    // view. The flag separates text that exists only in the working copy from text that has just
    // been written to the row.
    const struct {
        const char* name;
        int from;
        int to;
        bool savedBeforeTheSwitch;
    } cases[] = {
        {"panel to mobile, unsaved", 1000, 600, false},
        {"panel to mobile, saved a moment ago", 1000, 600, true},
        {"mobile to panel, unsaved", 600, 1000, false},
        {"mobile to panel, saved a moment ago", 600, 1000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskDetailScreen* screen = openScreen(c.from);
        // Whichever of panel() and mobileDetail() is in use depends on the width, so a null panel
        // selects the mobile detail. The same test is repeated after the resize because the answer
        // has changed by then.
        QPlainTextEdit* note = screen->panel() ? screen->panel()->noteField() : screen->mobileDetail()->noteField();
        note->setPlainText(QStringLiteral("взять ноутбук"));
        if (c.savedBeforeTheSwitch)
            ASSERT_TRUE((screen->panel() ? screen->panel()->session() : screen->mobileDetail()->session()).saveNow());
        resizeScreen(c.to);
        QPlainTextEdit* shown = screen->panel() ? screen->panel()->noteField() : screen->mobileDetail()->noteField();
        // A different field proves that the view was really swapped; without this the text checks
        // could pass on the old widget. The old pointer is compared but not dereferenced, as its
        // widget may already be destroyed.
        ASSERT_NE(shown, note);
        EXPECT_EQ(shown->toPlainText(), QStringLiteral("взять ноутбук"));
        // The text is checked again after the event loop has run, because an update arriving late
        // from the database could overwrite a field that was right just after the swap.
        pump();
        EXPECT_EQ(shown->toPlainText(), QStringLiteral("взять ноутбук"));
        // The title is typed in the new view and the note came from the old one, so one close must
        // store edits made on both sides of the swap.
        if (auto* detail = screen->mobileDetail()) {
            detail->startTitleEdit();
            detail->titleField()->setText(QStringLiteral("Подготовить отчёт завтра"));
            detail->closeWithSave();
        } else {
            screen->panel()->titleField()->setText(QStringLiteral("Подготовить отчёт завтра"));
            screen->panel()->closeAndFlush();
        }
        pump();
        const TaskEntry stored = storedTask(QStringLiteral("t"));
        EXPECT_EQ(stored.note, QStringLiteral("взять ноутбук"));
        // The trailing word "завтра" (tomorrow) is taken out of the title on save: "Подготовить
        // отчёт завтра" is stored as "Подготовить отчёт".
        EXPECT_EQ(stored.title, QStringLiteral("Подготовить отчёт"));
        m_screen.reset();
        // The reset names the note and the due date but not the title, which already ends each
        // case with its starting text.
        db().update(db().tasks(), TasksCompanion().copyWith([](TasksCompanion& t) {
            t.note = std::nullopt;
            t.dueDate = std::nullopt;
        }), QStringLiteral("id = ?1"), {QStringLiteral("t")});
        pump();
    }
}

// The mobile top bar names the task's project, an archived one too.
TEST_F(TaskDetailScreenTest, TheMobileTopBarNamesTheProjectEvenWhenArchived)
{
    addProject(QStringLiteral("p-old"), QStringLiteral("Старый"));
    const struct {
        // An empty id stands for a task without a project, for which the bar is expected to show
        // "Входящие".
        std::optional<QString> projectId;
        bool archive;
        QString shown;
    } cases[] = {
        {QStringLiteral("p-work"), false, QStringLiteral("Работа")},
        {QStringLiteral("p-old"), true, QStringLiteral("Старый")},
        {std::nullopt, false, QStringLiteral("Входящие")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        if (c.archive) {
            ProjectsCompanion archived;
            archived.isArchived = true;
            // Dereferencing the id is valid because the one case that archives also has a project
            // id.
            db().update(db().projects(), archived, QStringLiteral("id = ?1"), {*c.projectId});
        }
        db().update(db().tasks(), TasksCompanion().copyWith([&](TasksCompanion& t) { t.projectId = c.projectId; }),
                    QStringLiteral("id = ?1"), {QStringLiteral("t")});
        // The project changes are processed before the screen opens, so the name is read from the
        // updated rows.
        pump();
        MobileTaskDetail* detail = openScreen(600)->mobileDetail();
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->shownProjectName(), c.shown);
        m_screen.reset();
        pump();
    }
}

// The editors of a task in an event project show its event card; other tasks none.
TEST_F(TaskDetailScreenTest, EveryEditorShowsTheEventCardOfAnEventProjectsTask)
{
    addProject(QStringLiteral("p-event"), QStringLiteral("Концерт"));
    ProjectsCompanion event;
    event.isEvent = true;
    db().update(db().projects(), event, QStringLiteral("id = ?1"), {QStringLiteral("p-event")});
    // The event project needs a membership as well as its event flag before the task is moved into
    // it.
    joinAs(QStringLiteral("p-event"), QStringLiteral("member"));
    // Both projects are tried at 1000, which gives the panel, and at 600, which gives the mobile
    // detail.
    const struct {
        std::optional<QString> projectId;
        int width;
        bool shown;
    } cases[] = {
        {QStringLiteral("p-event"), 1000, true},
        {QStringLiteral("p-event"), 600, true},
        {QStringLiteral("p-work"), 1000, false},
        {QStringLiteral("p-work"), 600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.projectId->toStdString() + " at " + std::to_string(c.width));
        db().update(db().tasks(), TasksCompanion().copyWith([&](TasksCompanion& t) {
            t.projectId = c.projectId;
        }), QStringLiteral("id = ?1"), {QStringLiteral("t")});
        pump();
        TaskDetailScreen* screen = openScreen(c.width);
        pump();
        TaskEventCard* card = screen->panel() ? screen->panel()->eventCard() : screen->mobileDetail()->eventCard();
        // The card must exist in all four cases; for an ordinary project it is hidden, not left
        // out.
        ASSERT_NE(card, nullptr);
        // isHidden reports whether the card itself was hidden, whatever the visibility of its
        // parents, so the result does not depend on the window being on screen.
        EXPECT_EQ(!card->isHidden(), c.shown);
        m_screen.reset();
        pump();
    }
}

// Tab in the note moves the focus on in every view: the note never shows a tab that
// the stored text lacks, and what it shows is what is stored.
TEST_F(TaskDetailScreenTest, TabInTheNoteMovesOnAndTheShownNoteIsTheStoredOne)
{
    for (const int width : {1200, 600}) {
        SCOPED_TRACE(width);
        TaskDetailScreen* screen = openScreen(width);
        QPlainTextEdit* note = width >= TaskDetailScreen::kMobileBelow ? screen->panel()->noteField()
                                                                       : screen->mobileDetail()->noteField();
        ASSERT_NE(note, nullptr);
        // Keyboard focus is given to widgets of the active window, so the window is activated
        // first and the focus is then awaited, as it may not arrive at once.
        QApplication::setActiveWindow(&window);
        note->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), note);
        note->moveCursor(QTextCursor::End);
        // Keys are sent to the window rather than to the note, so they follow the focus as real
        // typing does and Tab passes through the normal focus handling.
        QTest::keyClick(window.windowHandle(), 'x');
        QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), note);
        // The text is taken before closing, while the note still exists, and later serves as the
        // expected value for the row.
        const QString shown = note->toPlainText();
        EXPECT_FALSE(shown.contains(QLatin1Char('\t'))) << shown.toStdString();
        // The cursor was moved to the end before typing, so "x" must be the last character, with
        // nothing added after it by Tab.
        EXPECT_TRUE(shown.endsWith(QLatin1Char('x')));
        if (width >= TaskDetailScreen::kMobileBelow)
            screen->panel()->closeAndFlush();
        else
            screen->mobileDetail()->closeWithSave();
        pump();
        EXPECT_EQ(storedTask(QStringLiteral("t")).note, shown);
        m_screen.reset();
        pump();
    }
}

// Ctrl+Enter in the mobile detail saves and closes as the desktop panel does; a plain
// Enter in its note breaks the line and keeps it open.
TEST_F(TaskDetailScreenTest, ControlEnterSavesAndClosesTheMobileDetail)
{
    const struct {
        const char* name;
        bool inTitle;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    } cases[] = {
        {"Ctrl+Enter in the note", false, Qt::ControlModifier, true},
        {"Ctrl+Enter while editing the title", true, Qt::ControlModifier, true},
        {"Enter in the note", false, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter adds up over closes, so it is cleared to let each case expect exactly 0 or
        // 1.
        m_closes = 0;
        MobileTaskDetail* detail = openScreen(600)->mobileDetail();
        ASSERT_NE(detail, nullptr);
        QApplication::setActiveWindow(&window);
        detail->noteField()->setPlainText(QStringLiteral("взять ноутбук"));
        // setPlainText leaves the cursor at the start. Without this move a plain Enter would put
        // the line break before the text and not after it.
        detail->noteField()->moveCursor(QTextCursor::End);
        QWidget* target = detail->noteField();
        if (c.inTitle) {
            detail->startTitleEdit();
            detail->titleField()->setText(QStringLiteral("Отчёт за квартал"));
            target = detail->titleField();
        }
        target->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(window.windowHandle(), Qt::Key_Return, c.modifiers);
        pump();
        // An exact count also catches a shortcut that closes the detail twice.
        EXPECT_EQ(m_closes, c.closes ? 1 : 0);
        const TaskEntry stored = storedTask(QStringLiteral("t"));
        if (c.closes) {
            EXPECT_EQ(stored.note, QStringLiteral("взять ноутбук"));
            EXPECT_EQ(stored.title, c.inTitle ? QStringLiteral("Отчёт за квартал") : QStringLiteral("Подготовить отчёт"));
        } else {
            // The detail is still open in this case, so its note can be read. After a closing case
            // the checks use the stored row and leave the detail alone.
            EXPECT_EQ(detail->noteField()->toPlainText(), QStringLiteral("взять ноутбук\n"));
        }
        m_screen.reset();
        pump();
        // Both fields are named whichever case ran, because the title case changes the title as
        // well as the note.
        db().update(db().tasks(), TasksCompanion().copyWith([](TasksCompanion& t) {
            t.title = QStringLiteral("Подготовить отчёт");
            t.note = std::nullopt;
        }), QStringLiteral("id = ?1"), {QStringLiteral("t")});
        pump();
    }
}

// Both editors carry the attachments section right below the subtasks; the switch
// that keeps attachments off hides it, and turning it on shows it there.
TEST_F(TaskDetailScreenTest, AttachmentsSitBelowTheSubtasksBehindTheirSwitch)
{
    const struct {
        const char* view;
        std::function<QWidget*(TaskDetailScreenTest&)> open;
    } cases[] = {
        {"the panel", [](TaskDetailScreenTest& t) -> QWidget* { return t.openScreen(1200); }},
        {"the mobile detail", [](TaskDetailScreenTest& t) -> QWidget* { return t.openSheet(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        QWidget* editor = c.open(*this);
        ASSERT_NE(editor, nullptr);
        auto* section = editor->findChild<TaskAttachmentsSection*>();
        auto* subtasks = editor->findChild<TaskCheckList*>();
        ASSERT_TRUE(section && subtasks);
        // isVisibleTo asks whether the section would show if the editor itself were shown, so it
        // follows the switch and not the state of the window.
        EXPECT_EQ(section->isVisibleTo(editor), kAttachmentsEnabled);
        // Sharing a parent makes the two siblings in one container, and this holds whether or not
        // the section is visible.
        EXPECT_EQ(section->parentWidget(), subtasks->parentWidget());
        // Positions are compared only when the section is shown, since a layout does not place a
        // hidden widget. Both are mapped to the editor's coordinates, where a larger y is lower.
        if (kAttachmentsEnabled)
            EXPECT_GT(section->mapTo(editor, QPoint()).y(), subtasks->mapTo(editor, QPoint()).y());
        OverlayRegistry::instance().closeAll();
        pump();
    }
}

} // namespace korvane::test
