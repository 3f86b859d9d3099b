#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/tasks/application/comment_drafts.h"
#include "features/tasks/application/task_edit_session.h"
#include "features/tasks/presentation/mobile_task_detail.h"
#include "features/tasks/presentation/task_comments.h"
#include "features/tasks/presentation/task_detail_dialog.h"
#include "features/tasks/presentation/task_detail_panel.h"
#include "features/tasks/presentation/task_detail_screen.h"
#include "features/tasks/presentation/task_editor_fixture.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/modal_layer.h"
#include "shared/widgets/snack_bar.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace korvane::test {

namespace {

const QString kRefusedTitle(241, QLatin1Char('x'));
const QString kRefusedTitleMessage = QStringLiteral("Название задачи должно быть не длиннее 240 символов");

// The task editor's views as the window shows them, and the ways each can go.
class TaskEditorWaysOutTest : public TaskEditorFixture
{
public:
    TaskDetailPanel* openDialog()
    {
        window.resize(1280, 800);
        showTaskDetailPanel(&window, scope(), storedTask(QStringLiteral("t")));
        pump();
        return window.findChild<TaskDetailPanel*>();
    }

    ModalLayer* topLayer() const
    {
        ModalLayer* top = nullptr;
        for (ModalLayer* layer : window.findChildren<ModalLayer*>()) {
            if (layer->isVisible() && !layer->isClosing())
                top = layer;
        }
        return top;
    }

    QString snackText()
    {
        const SnackBar* snack = AppSnack::current(&window);
        return snack ? snack->text() : QString();
    }

    void deleteElsewhere()
    {
        db().update(db().tasks(), TasksCompanion().copyWith([](TasksCompanion& t) { t.deletedAt = QDateTime::currentDateTime(); }),
                    QStringLiteral("id = ?1"), {QStringLiteral("t")});
        pump();
    }

    void resetTask()
    {
        db().update(db().tasks(), TasksCompanion().copyWith([](TasksCompanion& t) {
            t.title = QStringLiteral("Подготовить отчёт");
            t.note = std::nullopt;
            t.dueDate = std::nullopt;
            t.deletedAt = std::nullopt;
        }), QStringLiteral("id = ?1"), {QStringLiteral("t")});
        pump();
    }
};

using SheetWayOut = std::function<void(TaskEditorWaysOutTest&)>;

} // namespace

// The task sheet goes by a fling, a drag down, a click on the scrim, Escape or a link
// only through the editor's guarded way out: while the typed title is refused the
// sheet stays up and says why; once it can be stored, the same way closes the sheet
// and the title's quick-add words are applied.
TEST_F(TaskEditorWaysOutTest, TheSheetStaysUpWhileItsTextCannotBeStored)
{
    const struct {
        const char* way;
        SheetWayOut run;
    } ways[] = {
        {"a fling", [](TaskEditorWaysOutTest& t) { t.window.findChild<DraggableTaskSheet*>()->release(900); }},
        {"a drag down",
         [](TaskEditorWaysOutTest& t) {
             auto* sheet = t.window.findChild<DraggableTaskSheet*>();
             sheet->dragBy(500);
             sheet->release(0);
         }},
        {"the scrim", [](TaskEditorWaysOutTest& t) { QTest::mouseClick(t.topLayer(), Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"Escape", [](TaskEditorWaysOutTest& t) { QTest::keyClick(t.topLayer(), Qt::Key_Escape); }},
        {"a link or a notification", [](TaskEditorWaysOutTest& t) { OverlayRegistry::instance().closeAll(&t.window); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        MobileTaskDetail* detail = openSheet();
        ASSERT_NE(detail, nullptr);
        detail->startTitleEdit();
        detail->titleField()->setText(kRefusedTitle);
        way.run(*this);
        pump();
        EXPECT_EQ(window.findChild<MobileTaskDetail*>(), detail);
        EXPECT_EQ(snackText(), kRefusedTitleMessage);
        EXPECT_EQ(storedTask(QStringLiteral("t")).title, QStringLiteral("Подготовить отчёт"));
        EXPECT_EQ(TaskSheetVisibility::instance().openCount(), 1);

        detail->titleField()->setText(QStringLiteral("Подготовить годовой отчёт завтра"));
        way.run(*this);
        pump();
        EXPECT_EQ(window.findChild<MobileTaskDetail*>(), nullptr);
        EXPECT_EQ(TaskSheetVisibility::instance().openCount(), 0);
        const TaskEntry stored = storedTask(QStringLiteral("t"));
        EXPECT_EQ(stored.title, QStringLiteral("Подготовить годовой отчёт"));
        EXPECT_EQ(stored.dueDate, QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
        AppSnack::show(&window, QString());
        resetTask();
    }
}

// A link or a notification closes every overlay, but not the task dialog whose typed
// title cannot be stored: it stays with its message until the title can be.
TEST_F(TaskEditorWaysOutTest, ALinkLeavesTheDialogWhoseTitleIsRefused)
{
    TaskDetailPanel* panel = openDialog();
    ASSERT_NE(panel, nullptr);
    panel->titleField()->setText(kRefusedTitle);
    OverlayRegistry::instance().closeAll(&window);
    pump();
    EXPECT_EQ(window.findChild<TaskDetailPanel*>(), panel);
    EXPECT_EQ(panel->saveErrorText(), kRefusedTitleMessage);
    panel->titleField()->setText(QStringLiteral("Подготовить годовой отчёт"));
    OverlayRegistry::instance().closeAll(&window);
    pump();
    EXPECT_EQ(window.findChild<TaskDetailPanel*>(), nullptr);
    EXPECT_EQ(storedTask(QStringLiteral("t")).title, QStringLiteral("Подготовить годовой отчёт"));
}

// Crossing 900 px with a title typed and a comment not yet sent: the view built on
// the other side shows both, and what it then stores is the typed title.
TEST_F(TaskEditorWaysOutTest, CrossingNineHundredPixelsKeepsATypedTitleAndComment)
{
    const QString title = QStringLiteral("Подготовить годовой отчёт");
    const QString comment = QStringLiteral("Посмотри цифры за март");
    for (const bool fromMobile : {true, false}) {
        SCOPED_TRACE(fromMobile ? "mobile to panel" : "panel to mobile");
        TaskDetailScreen* screen = openScreen(fromMobile ? 600 : 1000);
        if (fromMobile) {
            screen->mobileDetail()->startTitleEdit();
            screen->mobileDetail()->titleField()->setText(title);
        } else {
            screen->panel()->titleField()->setText(title);
        }
        auto* composer = screen->findChild<TaskCommentComposer*>();
        ASSERT_NE(composer, nullptr);
        composer->field()->setPlainText(comment);
        screen->resize(fromMobile ? 1000 : 600, 700);
        pump();
        const auto composers = screen->findChildren<TaskCommentComposer*>();
        ASSERT_EQ(composers.size(), 1);
        EXPECT_EQ(composers.first()->field()->toPlainText(), comment);
        if (fromMobile) {
            ASSERT_NE(screen->panel(), nullptr);
            EXPECT_EQ(screen->panel()->titleField()->text(), title);
            // The panel's next edit keeps the typed title.
            screen->panel()->noteField()->setPlainText(QStringLiteral("взять ноутбук"));
            screen->panel()->closeAndFlush();
        } else {
            ASSERT_NE(screen->mobileDetail(), nullptr);
            EXPECT_EQ(screen->mobileDetail()->findChild<QLabel*>(QStringLiteral("mobileTitle"))->text(), title);
            screen->mobileDetail()->closeWithSave();
        }
        pump();
        EXPECT_EQ(storedTask(QStringLiteral("t")).title, title);
        composers.first()->field()->clear();
        m_screen.reset();
        resetTask();
    }
}

// Unsent comments belong to the account: the account's next composer of the task
// gives the text back, the next account's composer (a new scope after sign-out or a
// switch) starts empty.
TEST_F(TaskEditorWaysOutTest, AnUnsentCommentStaysWithItsAccount)
{
    const QString comment = QStringLiteral("Не забудь приложить счёт");
    auto composer = std::make_unique<TaskCommentComposer>(scope(), QStringLiteral("t"), QStringLiteral("p-work"), &window);
    composer->field()->setPlainText(comment);
    composer.reset();
    composer = std::make_unique<TaskCommentComposer>(scope(), QStringLiteral("t"), QStringLiteral("p-work"), &window);
    EXPECT_EQ(composer->field()->toPlainText(), comment);
    composer.reset();

    ProviderScope nextAccount;
    nextAccount.overrideWithValue(databaseProvider, &db());
    TaskCommentComposer other(nextAccount, QStringLiteral("t"), QStringLiteral("p-work"), &window);
    EXPECT_TRUE(other.field()->toPlainText().isEmpty());
}

// A task deleted elsewhere while it is being edited: the editor says so and keeps
// what was typed to copy; with nothing typed it just goes.
TEST_F(TaskEditorWaysOutTest, ATaskDeletedWhileEditedSaysSoAndKeepsTheText)
{
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "nothing typed");
        TaskDetailPanel* panel = openDialog();
        ASSERT_NE(panel, nullptr);
        if (typed)
            panel->noteField()->setPlainText(QStringLiteral("взять ноутбук"));
        deleteElsewhere();
        if (typed) {
            ASSERT_EQ(window.findChild<TaskDetailPanel*>(), panel);
            EXPECT_EQ(panel->saveErrorText(), TaskEditSession::kTaskGoneError);
            EXPECT_EQ(panel->noteField()->toPlainText(), QStringLiteral("взять ноутбук"));
            EXPECT_TRUE(panel->noteField()->isReadOnly());
            panel->closeAndFlush();
            pump();
        }
        EXPECT_EQ(window.findChild<TaskDetailPanel*>(), nullptr);
        resetTask();

        TaskDetailScreen* screen = openScreen(600);
        if (typed)
            screen->mobileDetail()->noteField()->setPlainText(QStringLiteral("взять ноутбук"));
        deleteElsewhere();
        EXPECT_EQ(m_closes, typed ? 0 : 1);
        EXPECT_EQ(screen->showsGoneTask(), typed);
        if (typed) {
            EXPECT_EQ(screen->findChild<QPlainTextEdit*>(QStringLiteral("goneTaskText"))->toPlainText(),
                      QStringLiteral("взять ноутбук"));
            screen->findChild<AppButton*>(QStringLiteral("goneTaskCopy"))->click();
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("взять ноутбук"));
            screen->findChild<AppButton*>(QStringLiteral("goneTaskClose"))->click();
            EXPECT_EQ(m_closes, 1);
        }
        m_screen.reset();
        m_closes = 0;
        resetTask();
    }
}

// A plain Enter anywhere in the panel closes it with a save, on its boxes too; the
// fields that use Enter themselves keep it.
TEST_F(TaskEditorWaysOutTest, EnterOnThePanelsControlsClosesIt)
{
    const struct {
        const char* control;
        std::function<QWidget*(TaskDetailPanel*)> find;
        bool closes;
    } cases[] = {
        {"the priority box", [](TaskDetailPanel* p) -> QWidget* { return p->priorityBox(); }, true},
        {"the project box", [](TaskDetailPanel* p) -> QWidget* { return p->projectBox(); }, true},
        {"the label input", [](TaskDetailPanel* p) -> QWidget* { return p->findChild<QLineEdit*>(QStringLiteral("panelLabelInput")); }, false},
        {"the comment composer", [](TaskDetailPanel* p) -> QWidget* { return p->findChild<TaskCommentComposer*>()->field(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        TaskDetailPanel* panel = openDialog();
        ASSERT_NE(panel, nullptr);
        QApplication::setActiveWindow(&window);
        panel->noteField()->setPlainText(QStringLiteral("взять ноутбук"));
        QWidget* target = c.find(panel);
        ASSERT_NE(target, nullptr);
        target->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_Return);
        pump();
        EXPECT_EQ(window.findChild<TaskDetailPanel*>() == nullptr, c.closes);
        if (c.closes)
            EXPECT_EQ(storedTask(QStringLiteral("t")).note, QStringLiteral("взять ноутбук"));
        OverlayRegistry::instance().closeAll(&window);
        pump();
        resetTask();
    }
}

} // namespace korvane::test
