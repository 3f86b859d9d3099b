#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/tasks/presentation/task_check_item_row.h"
#include "features/tasks/presentation/task_check_list.h"
#include "features/tasks/presentation/task_comments.h"
#include "features/tasks/presentation/task_detail_dialog.h"
#include "features/tasks/presentation/open_task_edit_session.h"
#include "features/tasks/presentation/task_detail_panel.h"
#include "features/tasks/application/task_edit_session.h"
#include "features/tasks/presentation/side_rows.h"
#include "features/tasks/presentation/task_action_row.h"
#include "features/tasks/presentation/task_editor_fixture.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_style_sheet.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/chip.h"

#include "features/tasks/presentation/task_event_card.h"
#include "features/tasks/presentation/wrapped_text.h"
#include "shared/widgets/modal_layer.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QSignalSpy>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace korvane::test {

namespace {

class TaskDetailPanelTest : public TaskEditorFixture
{
public:
    TaskDetailPanel* openPanel()
    {
        showTaskDetailPanel(&window, scope(), storedTask(QStringLiteral("t")));
        pump();
        return window.findChild<TaskDetailPanel*>();
    }

    // Stores the task's subtasks and comments in place of any it had, the newest
    // comment last.
    void storeSubtasksAndComments(int subtasks, int comments, const QString& commentText)
    {
        db().transaction([&] {
            db().deleteWhere(db().taskCheckItems(), QStringLiteral("task_id = ?1"), {QStringLiteral("t")});
            db().deleteWhere(db().taskComments(), QStringLiteral("task_id = ?1"), {QStringLiteral("t")});
            for (int i = 0; i < subtasks; ++i) {
                TaskCheckItemsCompanion item = TaskCheckItemsCompanion::insert(
                    QStringLiteral("c%1").arg(i), QStringLiteral("t"), QStringLiteral("Подзадача %1").arg(i));
                item.sortOrder = qint64(i);
                db().insert(db().taskCheckItems(), item);
            }
            for (int i = 0; i < comments; ++i) {
                TaskCommentsCompanion comment = TaskCommentsCompanion::insert(
                    QStringLiteral("m%1").arg(i), QStringLiteral("t"), commentText.arg(i));
                comment.userId = QStringLiteral("u-me");
                comment.createdAt = QDateTime::currentDateTime().addSecs(i - 600);
                db().insert(db().taskComments(), comment);
            }
        });
    }

    static void ctrlEnter(QWidget* target)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
        QApplication::sendEvent(target, &press);
        pump();
    }

    // Another device changes the task; sync stores the row and the panel follows.
    void changeElsewhere(const std::function<void(TasksCompanion&)>& change)
    {
        TasksCompanion edit;
        change(edit);
        db().update(db().tasks(), edit, QStringLiteral("id = ?1"), {QStringLiteral("t")});
        pump();
    }

    void pressEscape()
    {
        ModalLayer* top = nullptr;
        for (ModalLayer* layer : window.findChildren<ModalLayer*>()) {
            if (layer->isVisible())
                top = layer;
        }
        ASSERT_NE(top, nullptr);
        QTest::keyClick(top, Qt::Key_Escape);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pump();
    }

    // Picks an entry of the pop-up menu that the next step opens.
    static void chooseFromNextMenu(const QString& text)
    {
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, text] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                if (action->text() == text) {
                    poll->deleteLater();
                    poll->stop();
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    return;
                }
            }
        });
        poll->start();
    }

    void clickClose(TaskDetailPanel* panel)
    {
        panel->findChild<AppIconButton*>(QStringLiteral("panelClose"))->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pump();
    }
};

const QDateTime kElsewhereDue(QDate(2026, 3, 2), QTime(10, 0));

} // namespace

// Counts the style changes that reach a task panel itself: a move to another
// parent sends one to it and to every widget inside.
class StyleChangeCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange && qobject_cast<TaskDetailPanel*>(watched))
            ++count;
        return false;
    }
};

// The panel's widgets are made inside the dialog, where they stay: none of them is
// moved and styled a second time on the way to the first frame.
TEST_F(TaskDetailPanelTest, OpeningStylesThePanelsWidgetsOnce)
{
    // The app's style sheet, as the app runs it: without one no move restyles.
    const QString before = qApp->styleSheet();
    qApp->setStyleSheet(buildAppStyleSheet());
    const auto restore = qScopeGuard([&] { qApp->setStyleSheet(before); });
    StyleChangeCounter counter;
    qApp->installEventFilter(&counter);
    TaskDetailPanel* panel = openPanel();
    qApp->removeEventFilter(&counter);
    ASSERT_NE(panel, nullptr);
    auto* scroll = qobject_cast<QScrollArea*>(panel->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget(), panel);
    EXPECT_EQ(counter.count, 0);
    EXPECT_TRUE(panel->isVisible());
}

// The panel's first frame holds what the task has: its subtasks, its first comments
// and its project are read as it is built, not a turn or two later; what another
// device writes afterwards still reaches the open panel.
TEST_F(TaskDetailPanelTest, TheFirstFrameHoldsTheSubtasksAndCommentsAndLaterWritesFollow)
{
    storeSubtasksAndComments(3, 12, QStringLiteral("Комментарий %1"));
    pump();
    showTaskDetailPanel(&window, scope(), storedTask(QStringLiteral("t")));
    auto* panel = window.findChild<TaskDetailPanel*>();
    ASSERT_NE(panel, nullptr);
    auto* subtasks = panel->findChild<TaskCheckList*>();
    auto* comments = panel->findChild<TaskCommentList*>();
    ASSERT_NE(subtasks, nullptr);
    ASSERT_NE(comments, nullptr);
    EXPECT_EQ(subtasks->rowCount(), 3);
    EXPECT_EQ(subtasks->countText(), QStringLiteral("0 из 3"));
    EXPECT_EQ(comments->commentCount(), 12);
    EXPECT_EQ(panel->shownProjectName(), QStringLiteral("Работа"));

    db().insert(db().taskCheckItems(), TaskCheckItemsCompanion::insert(QStringLiteral("c9"), QStringLiteral("t"),
                                                                        QStringLiteral("Добавлена на телефоне")));
    TaskCommentsCompanion edited;
    edited.body = QStringLiteral("Исправлено на телефоне");
    db().update(db().taskComments(), edited, QStringLiteral("id = ?1"), {QStringLiteral("m0")});
    pump();
    EXPECT_EQ(subtasks->rowCount(), 4);
    EXPECT_EQ(subtasks->countText(), QStringLiteral("0 из 4"));
    EXPECT_EQ(comments->tileCount(), 12);
    auto* first = panel->findChild<QWidget*>(QStringLiteral("comment:m0"));
    ASSERT_NE(first, nullptr);
    auto* body = first->findChild<WrappedText*>(QStringLiteral("commentBody"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->text(), QStringLiteral("Исправлено на телефоне"));
}

namespace {

QScrollArea* scrollAreaAround(QWidget* widget)
{
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up))
            return scroll;
    }
    return nullptr;
}

// The made widgets of a list that stand in the scroll area showing it, unscrolled.
int madeInView(QWidget* list, const QList<QWidget*>& widgets)
{
    QWidget* viewport = scrollAreaAround(list)->viewport();
    return int(std::count_if(widgets.begin(), widgets.end(), [viewport](QWidget* widget) {
        return widget->isVisible() && widget->mapTo(viewport, QPoint(0, 0)).y() < viewport->height();
    }));
}

QList<QWidget*> subtaskRows(const TaskCheckList& list)
{
    QList<QWidget*> rows;
    for (TaskCheckItemRow* row : list.findChildren<TaskCheckItemRow*>())
        rows.append(row);
    return rows;
}

QList<QWidget*> commentTiles(const TaskCommentList& list)
{
    QList<QWidget*> tiles;
    for (QWidget* child : list.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->objectName().startsWith(QStringLiteral("comment:")))
            tiles.append(child);
    }
    return tiles;
}

// Counts, at the first paint of a scroll area's page, the rows and tiles made so far.
class FirstPaintCounts : public QObject
{
public:
    FirstPaintCounts(QWidget* viewport, TaskCheckList* subtasks, TaskCommentList* comments)
        : m_subtasks(subtasks)
        , m_comments(comments)
    {
        viewport->installEventFilter(this);
    }

    bool painted = false;
    int rows = 0;
    int tiles = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            rows = m_subtasks->madeRowCount();
            tiles = m_comments->tileCount();
        }
        return false;
    }

private:
    TaskCheckList* m_subtasks;
    TaskCommentList* m_comments;
};

} // namespace

// The first frame shows every subtask and comment that stands in view once all are
// made; those below the fold are made after it, in the next turns, without moving the
// focus or the scroll.
TEST_F(TaskDetailPanelTest, TheFirstFrameMakesWhatItShowsAndTheRestFollowsBelowIt)
{
    struct Case
    {
        const char* name;
        int subtasks;
        int comments;
    };
    const QList<Case> cases{{"many of both: the comments below the fold", 20, 50},
                            {"no subtasks: the comments open the column", 0, 30},
                            {"a few subtasks, comments across the fold", 3, 12},
                            {"everything fits", 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeSubtasksAndComments(c.subtasks, c.comments,
                                 QStringLiteral("Комментарий %1: цифры сверены, жду подтверждения от бухгалтерии."));
        pump();
        showTaskDetailPanel(&window, scope(), storedTask(QStringLiteral("t")));
        auto* panel = window.findChild<TaskDetailPanel*>();
        ASSERT_NE(panel, nullptr);
        auto* subtasks = panel->findChild<TaskCheckList*>();
        auto* comments = panel->findChild<TaskCommentList*>();
        QScrollArea* column = scrollAreaAround(comments);
        ASSERT_NE(column, nullptr);
        FirstPaintCounts first(column->viewport(), subtasks, comments);
        const int madeAtOnce = subtasks->madeRowCount() + comments->tileCount();
        for (int turn = 0; turn < 200 && (subtasks->madeRowCount() < c.subtasks || comments->tileCount() < c.comments);
             ++turn)
            pump();
        ASSERT_EQ(subtasks->madeRowCount(), c.subtasks);
        ASSERT_EQ(comments->tileCount(), c.comments);
        pump();
        ASSERT_TRUE(first.painted);
        EXPECT_GE(first.rows, madeInView(subtasks, subtaskRows(*subtasks)));
        EXPECT_GE(first.tiles, madeInView(comments, commentTiles(*comments)));
        EXPECT_EQ(column->verticalScrollBar()->value(), 0) << "the rows made later leave the scroll alone";
        EXPECT_TRUE(panel->titleField()->hasFocus()) << "and the focus";
        if (c.subtasks == 20)
            EXPECT_LT(madeAtOnce, 20) << "the rows and tiles below the fold are made in later turns";
        clickClose(panel);
    }
}

TEST_F(TaskDetailPanelTest, TypingThenClosingWithin350MsSavesEverything)
{
    TaskDetailPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isWide()); // 1280 wide: two columns
    panel->titleField()->setText(QStringLiteral("Отчёт за квартал"));
    panel->noteField()->setPlainText(QStringLiteral("цифры от Анны"));
    EXPECT_EQ(storedTask(QStringLiteral("t")).title, QStringLiteral("Подготовить отчёт")); // nothing yet
    panel->findChild<AppIconButton*>(QStringLiteral("panelClose"))->click();
    pump();
    EXPECT_EQ(storedTask(QStringLiteral("t")).title, QStringLiteral("Отчёт за квартал"));
    EXPECT_EQ(storedTask(QStringLiteral("t")).note, QStringLiteral("цифры от Анны"));
    EXPECT_EQ(window.findChild<TaskDetailPanel*>(), nullptr);
}

// The panel's due and deadline rows open the task views' date sheet; a preset sets
// the day at midnight, "Без срока" clears it.
TEST_F(TaskDetailPanelTest, DateRowsSetAndClearTheirDayThroughTheDateSheet)
{
    TaskDetailPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    auto choose = [&](const char* row, const QString& preset) {
        Q_EMIT panel->findChild<SideActionRow*>(QLatin1String(row))->tapped();
        pump();
        auto* choice = window.findChild<TaskActionRow*>(QStringLiteral("preset:") + preset);
        ASSERT_NE(choice, nullptr) << row;
        choice->click();
        pump();
    };
    choose("panelDueRow", QStringLiteral("Завтра"));
    choose("panelDeadlineRow", QStringLiteral("Сегодня"));
    panel->findChild<AppIconButton*>(QStringLiteral("panelClose"))->click();
    pump();
    const TaskEntry stored = storedTask(QStringLiteral("t"));
    ASSERT_TRUE(stored.dueDate.has_value());
    EXPECT_EQ(*stored.dueDate, QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
    ASSERT_TRUE(stored.deadline.has_value());
    EXPECT_EQ(stored.deadline->toLocalTime().date(), QDate::currentDate());

    panel = openPanel();
    ASSERT_NE(panel, nullptr);
    choose("panelDueRow", QStringLiteral("Без срока"));
    panel->findChild<AppIconButton*>(QStringLiteral("panelClose"))->click();
    pump();
    EXPECT_FALSE(storedTask(QStringLiteral("t")).dueDate.has_value());
}

TEST_F(TaskDetailPanelTest, DismissingTheDialogStillSavesAndABlankTitleKeepsItOpen)
{
    TaskDetailPanel* panel = openPanel();
    panel->titleField()->setText(QString());
    panel->noteField()->setPlainText(QStringLiteral("не потерять"));
    panel->closeAndFlush();
    pump();
    ASSERT_NE(window.findChild<TaskDetailPanel*>(), nullptr);
    EXPECT_EQ(panel->saveErrorText(), QStringLiteral("Введите название задачи"));
    // Escape, a click outside, a link or a notification: the dialog says why and stays.
    OverlayRegistry::instance().closeAll();
    pump();
    ASSERT_EQ(window.findChild<TaskDetailPanel*>(), panel);
    EXPECT_FALSE(storedTask(QStringLiteral("t")).note.has_value());
    // Taken down all the same (its window closing): the note is stored, not the blank title.
    delete window.findChild<ModalLayer*>();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pump();
    EXPECT_EQ(window.findChild<TaskDetailPanel*>(), nullptr);
    EXPECT_EQ(storedTask(QStringLiteral("t")).title, QStringLiteral("Подготовить отчёт"));
    EXPECT_EQ(storedTask(QStringLiteral("t")).note, QStringLiteral("не потерять"));
}

// Reopened at once after Escape, from a list row that still holds the older copy:
// the note typed before is stored already and is what the new panel shows.
TEST_F(TaskDetailPanelTest, DismissalStoresAtOnceAndReopeningShowsTheStoredRow)
{
    const TaskEntry rowBeforeEdit = storedTask(QStringLiteral("t"));
    TaskDetailPanel* panel = openPanel();
    panel->noteField()->setPlainText(QStringLiteral("позвонить до пятницы"));
    OverlayRegistry::instance().closeAll(); // Escape or a click outside
    EXPECT_EQ(storedTask(QStringLiteral("t")).note, QStringLiteral("позвонить до пятницы"));

    showTaskDetailPanel(&window, scope(), rowBeforeEdit);
    pump();
    TaskDetailPanel* reopened = nullptr;
    for (TaskDetailPanel* candidate : window.findChildren<TaskDetailPanel*>()) {
        if (candidate != panel)
            reopened = candidate;
    }
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->noteField()->toPlainText(), QStringLiteral("позвонить до пятницы"));
}

TEST_F(TaskDetailPanelTest, ControlEnterClosesOnlyWhileThePanelIsTopmost)
{
    TaskDetailPanel* panel = openPanel();
    panel->noteField()->setPlainText(QStringLiteral("черновик"));
    showAdaptiveModal(&window, [](ModalRoute&) { return new QWidget; }); // a sheet above the panel
    pump();
    ctrlEnter(panel->noteField());
    EXPECT_NE(window.findChild<TaskDetailPanel*>(), nullptr);
    EXPECT_FALSE(storedTask(QStringLiteral("t")).note.has_value());
    OverlayRegistry::instance().closeAll();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pump();

    panel = openPanel();
    panel->noteField()->setPlainText(QStringLiteral("итог"));
    ctrlEnter(panel->titleField());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pump();
    EXPECT_EQ(window.findChild<TaskDetailPanel*>(), nullptr);
    EXPECT_EQ(storedTask(QStringLiteral("t")).note, QStringLiteral("итог"));
}

TEST_F(TaskDetailPanelTest, FillingTheProjectListNeverMovesTheTask)
{
    // The project is archived: not listed, yet it stays the task's project and shows.
    ProjectsCompanion archived;
    archived.isArchived = true;
    db().update(db().projects(), archived, QStringLiteral("id = ?1"), {QStringLiteral("p-work")});
    addProject(QStringLiteral("p-home"), QStringLiteral("Дом"));
    TaskDetailPanel* panel = openPanel();
    EXPECT_EQ(panel->shownProjectName(), QStringLiteral("Работа"));
    EXPECT_EQ(panel->projectBox()->currentText(), QStringLiteral("Работа"));
    addProject(QStringLiteral("p-new"), QStringLiteral("Новый")); // the list is refilled
    pump();
    panel->closeAndFlush();
    pump();
    EXPECT_EQ(storedTask(QStringLiteral("t")).projectId, QStringLiteral("p-work"));

    panel = openPanel();
    const int home = panel->projectBox()->findData(QStringLiteral("p-home"));
    panel->projectBox()->setCurrentIndex(home);
    Q_EMIT panel->projectBox()->activated(home); // the user's own choice
    EXPECT_EQ(panel->shownProjectName(), QStringLiteral("Дом"));
    panel->closeAndFlush();
    pump();
    EXPECT_EQ(storedTask(QStringLiteral("t")).projectId, QStringLiteral("p-home"));
}

TEST_F(TaskDetailPanelTest, AViewerSeesReadOnlyFields)
{
    becomeViewerOf(QStringLiteral("p-work"));
    TaskDetailPanel* panel = openPanel();
    pump();
    EXPECT_TRUE(panel->isReadOnly());
    EXPECT_TRUE(panel->titleField()->isReadOnly());
    EXPECT_TRUE(panel->noteField()->isReadOnly());
    EXPECT_FALSE(panel->projectBox()->isEnabled());
    auto* composer = panel->findChild<TaskCommentComposer*>();
    ASSERT_NE(composer, nullptr);
    EXPECT_TRUE(composer->isReadOnlyNote());
}

TEST_F(TaskDetailPanelTest, WithoutAMembershipTheProjectStaysReadOnly)
{
    setCurrentUserId(QStringLiteral("u-stranger"));
    TaskDetailPanel* panel = openPanel();
    EXPECT_TRUE(panel->isReadOnly()); // before the members have loaded
    pump();
    EXPECT_TRUE(panel->isReadOnly());
    EXPECT_TRUE(panel->titleField()->isReadOnly());
}

TEST_F(TaskDetailPanelTest, NarrowDialogStacksTheColumnsAndRowsShowTheWorkingCopy)
{
    joinAs(QStringLiteral("p-work"), QStringLiteral("member"));
    window.resize(800, 800);
    db().update(db().tasks(), TasksCompanion().copyWith([](TasksCompanion& t) {
        t.dueDate = QDateTime(QDate(2026, 5, 4), QTime(9, 0));
        t.recurrenceRule = QStringLiteral("weekly:2:mon,thu");
    }), QStringLiteral("id = ?1"), {QStringLiteral("t")});
    TaskDetailPanel* panel = openPanel();
    EXPECT_FALSE(panel->isWide());
    EXPECT_EQ(panel->dueRow()->timeText(), QStringLiteral("09:00"));
    EXPECT_TRUE(panel->dueRow()->isClearable());
    EXPECT_EQ(panel->recurrenceRow()->text(), QStringLiteral("По пн, чт, каждые 2 нед."));
    Q_EMIT panel->dueRow()->cleared();
    EXPECT_EQ(panel->dueRow()->text(), QStringLiteral("Добавить срок"));
    EXPECT_FALSE(panel->dueRow()->isClearable());
}

// Another device renames the task or sets its date while the panel is open: the panel
// shows it, and neither the close nor a note-only edit writes the old values back.
TEST_F(TaskDetailPanelTest, EditsElsewhereAreShownAndSurviveTheClose)
{
    const struct {
        const char* name;
        std::function<void(TaskDetailPanelTest&, TaskDetailPanel*)> steps;
        QString shownTitle;
        QString storedTitle;
        std::optional<QDateTime> storedDue;
        std::optional<QString> storedNote;
    } cases[] = {
        {"renamed elsewhere, closed with the title untouched",
         [](TaskDetailPanelTest& t, TaskDetailPanel*) {
             t.changeElsewhere([](TasksCompanion& row) { row.title = QStringLiteral("Отчёт для Анны"); });
         },
         QStringLiteral("Отчёт для Анны"), QStringLiteral("Отчёт для Анны"), std::nullopt, std::nullopt},
        {"a date set elsewhere, then only the note edited",
         [](TaskDetailPanelTest& t, TaskDetailPanel* panel) {
             t.changeElsewhere([](TasksCompanion& row) { row.dueDate = kElsewhereDue; });
             panel->noteField()->setPlainText(QStringLiteral("цифры"));
         },
         QStringLiteral("Подготовить отчёт"), QStringLiteral("Подготовить отчёт"), kElsewhereDue, QStringLiteral("цифры")},
        {"the note typed first, then renamed and dated elsewhere",
         [](TaskDetailPanelTest& t, TaskDetailPanel* panel) {
             panel->noteField()->setPlainText(QStringLiteral("цифры"));
             t.changeElsewhere([](TasksCompanion& row) {
                 row.title = QStringLiteral("Отчёт для Анны");
                 row.dueDate = kElsewhereDue;
             });
         },
         QStringLiteral("Отчёт для Анны"), QStringLiteral("Отчёт для Анны"), kElsewhereDue, QStringLiteral("цифры")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().update(db().tasks(), TasksCompanion().copyWith([](TasksCompanion& row) {
            row.title = QStringLiteral("Подготовить отчёт");
            row.dueDate = std::nullopt;
            row.note = std::nullopt;
        }), QStringLiteral("id = ?1"), {QStringLiteral("t")});
        pump();
        TaskDetailPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        c.steps(*this, panel);
        EXPECT_EQ(panel->titleField()->text(), c.shownTitle);
        if (c.storedDue)
            EXPECT_TRUE(panel->dueRow()->isClearable());
        clickClose(panel);
        EXPECT_EQ(window.findChild<TaskDetailPanel*>(), nullptr);
        const TaskEntry stored = storedTask(QStringLiteral("t"));
        EXPECT_EQ(stored.title, c.storedTitle);
        EXPECT_EQ(stored.dueDate, c.storedDue);
        EXPECT_EQ(stored.note, c.storedNote);
    }
}

// The comment composer keeps its Enter and Control+Enter; an unsent comment outlives
// the close and is there again when the task opens next.
TEST_F(TaskDetailPanelTest, AnUnsentCommentIsSentOrKeptNeverDropped)
{
    TaskDetailPanel* panel = openPanel();
    auto* composer = panel->findChild<TaskCommentComposer*>();
    ASSERT_NE(composer, nullptr);
    composer->field()->setPlainText(QStringLiteral("Готово, проверьте"));
    ctrlEnter(composer->field());
    EXPECT_NE(window.findChild<TaskDetailPanel*>(), nullptr);
    EXPECT_EQ(count(QStringLiteral("task_comments")), 1);
    EXPECT_TRUE(composer->field()->toPlainText().isEmpty());

    composer->field()->setPlainText(QStringLiteral("черновик ответа"));
    clickClose(panel);
    ASSERT_EQ(window.findChild<TaskDetailPanel*>(), nullptr);
    EXPECT_EQ(count(QStringLiteral("task_comments")), 1);
    panel = openPanel();
    EXPECT_EQ(panel->findChild<TaskCommentComposer*>()->field()->toPlainText(), QStringLiteral("черновик ответа"));
}

// Escape, a click outside and "Дублировать" never drop a title the core refuses:
// the panel stays with the message; once mended, Escape stores it and closes.
TEST_F(TaskDetailPanelTest, ARefusedTitleKeepsThePanelOpenWithItsMessage)
{
    const QString tooLong(241, QLatin1Char('x'));
    const QString limit = QStringLiteral("Название задачи должно быть не длиннее 240 символов");
    const struct {
        const char* name;
        std::function<void(TaskDetailPanelTest&, TaskDetailPanel*)> leave;
    } cases[] = {
        {"Escape", [](TaskDetailPanelTest& t, TaskDetailPanel*) { t.pressEscape(); }},
        {"a click outside",
         [](TaskDetailPanelTest& t, TaskDetailPanel*) {
             for (ModalLayer* layer : t.window.findChildren<ModalLayer*>())
                 QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(2, 2));
             pump();
         }},
        {"Дублировать",
         [](TaskDetailPanelTest&, TaskDetailPanel* panel) {
             chooseFromNextMenu(QStringLiteral("Дублировать"));
             panel->findChild<AppIconButton*>(QStringLiteral("panelMore"))->click();
             pump();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskDetailPanel* panel = openPanel();
        panel->titleField()->setText(tooLong);
        c.leave(*this, panel);
        ASSERT_EQ(window.findChild<TaskDetailPanel*>(), panel);
        EXPECT_EQ(panel->saveErrorText(), limit);
        EXPECT_EQ(panel->titleField()->text(), tooLong);
        EXPECT_EQ(storedTask(QStringLiteral("t")).title, QStringLiteral("Подготовить отчёт"));
        EXPECT_EQ(count(QStringLiteral("tasks")), 1); // nothing duplicated
        panel->titleField()->setText(QStringLiteral("Подготовить отчёт"));
        pressEscape();
        EXPECT_EQ(window.findChild<TaskDetailPanel*>(), nullptr);
    }
}

// The top bar names the task's project, an archived one too; "Входящие" for the
// inbox and for an id that no project has.
TEST_F(TaskDetailPanelTest, TheTopBarNamesTheProjectOrTheInbox)
{
    addProject(QStringLiteral("p-old"), QStringLiteral("Старый"));
    ProjectsCompanion archived;
    archived.isArchived = true;
    db().update(db().projects(), archived, QStringLiteral("id = ?1"), {QStringLiteral("p-old")});
    const struct {
        std::optional<QString> projectId;
        QString shown;
    } cases[] = {
        {std::nullopt, QStringLiteral("Входящие")},
        {QStringLiteral("p-work"), QStringLiteral("Работа")},
        {QStringLiteral("p-old"), QStringLiteral("Старый")},
        {QStringLiteral("p-unknown"), QStringLiteral("Входящие")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.projectId.value_or(QStringLiteral("inbox")).toStdString());
        db().connection().execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        db().update(db().tasks(), TasksCompanion().copyWith([&](TasksCompanion& t) { t.projectId = c.projectId; }),
                    QStringLiteral("id = ?1"), {QStringLiteral("t")});
        db().connection().execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        TaskDetailPanel panel(scope(), openTaskEditSession(scope(), storedTask(QStringLiteral("t"))), {}, {}, &window);
        EXPECT_FALSE(panel.shownProjectName().isEmpty()); // also while the projects load
        pump();
        EXPECT_EQ(panel.shownProjectName(), c.shown);
    }
}

namespace {

// Keys as the keyboard sends them: through the window, to whichever field has focus.
void typeIntoWindow(QWidget& window, const char* text)
{
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window.windowHandle(), *c);
}

} // namespace

// A click moves focus at once, and the keys typed next go where focus shows, however
// soon they come and whether or not the title's save lands in between.
TEST_F(TaskDetailPanelTest, KeysTypedRightAfterClickingTheNoteGoIntoTheNote)
{
    struct Case
    {
        const char* name;
        bool saveLandsBetween;
    };
    for (const Case& c : {Case{"at once", false}, Case{"the title's save lands while typing", true}}) {
        SCOPED_TRACE(c.name);
        TaskDetailPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        QApplication::setActiveWindow(&window);
        QTRY_COMPARE(QApplication::focusWidget(), panel->titleField());
        panel->titleField()->setText(QString());
        typeIntoWindow(window, "Call mom");
        QTest::mouseClick(panel->noteField()->viewport(), Qt::LeftButton, {}, QPoint(12, 8));
        EXPECT_EQ(QApplication::focusWidget(), panel->noteField());
        typeIntoWindow(window, "Ask");
        if (c.saveLandsBetween) {
            QTRY_VERIFY(!panel->session().isSavePending());
            pump();
        }
        typeIntoWindow(window, " about");
        EXPECT_EQ(panel->titleField()->text(), QStringLiteral("Call mom"));
        EXPECT_EQ(panel->noteField()->toPlainText(), QStringLiteral("Ask about"));
        clickClose(panel);
        EXPECT_EQ(storedTask(QStringLiteral("t")).title, QStringLiteral("Call mom"));
        EXPECT_EQ(storedTask(QStringLiteral("t")).note, QStringLiteral("Ask about"));
        db().update(db().tasks(), [] {
            TasksCompanion reset;
            reset.title = QStringLiteral("Подготовить отчёт");
            reset.note = QString();
            return reset;
        }(), QStringLiteral("id = ?1"), {QStringLiteral("t")});
        pump();
    }
}

// The dialog's panel is one elevated box whose rounded corners clip what is inside:
// neither the columns' pages nor the meta strip paint over the bottom corners.
TEST_F(TaskDetailPanelTest, TheDialogIsElevatedThroughoutAndKeepsItsRoundedCorners)
{
    TaskDetailPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isWide());
    QWidget* dialog = panel->window()->findChild<QWidget*>(QStringLiteral("appDialog"));
    ASSERT_NE(dialog, nullptr);
    pump();
    const QImage picture = window.grab().toImage();
    const qreal scale = picture.devicePixelRatio();
    const auto at = [&](QPoint point) {
        return picture.pixelColor(int(point.x() * scale), int(point.y() * scale)).name();
    };
    const QRect box(dialog->mapTo(&window, QPoint(0, 0)), dialog->size());
    // Beside the note, in the content column's body: the box's own fill.
    const QPoint besideNote = panel->noteField()->mapTo(&window, QPoint(-20, panel->noteField()->height() / 2));
    EXPECT_EQ(at(besideNote), AppColors::bgElevated().name());
    // Just inside each bottom corner's rounding shows what lies behind the box, as just
    // below it does.
    const QPoint outside(box.center().x(), box.bottom() + 3);
    ASSERT_LT(outside.y(), window.height());
    EXPECT_EQ(at(QPoint(box.left() + 1, box.bottom() - 1)), at(outside));
    EXPECT_EQ(at(QPoint(box.right() - 1, box.bottom() - 1)), at(outside));
}

// A click into the description lands before the opening's own turn that puts the
// caret in the title: the clicked field keeps the focus and the keys that follow.
TEST_F(TaskDetailPanelTest, AFieldClickedWhileThePanelOpensKeepsTheFocus)
{
    QApplication::setActiveWindow(&window);
    showTaskDetailPanel(&window, scope(), storedTask(QStringLiteral("t")));
    auto* panel = window.findChild<TaskDetailPanel*>();
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel->noteField()->viewport(), Qt::LeftButton, {}, QPoint(12, 8));
    ASSERT_EQ(QApplication::focusWidget(), panel->noteField());
    pump();
    EXPECT_EQ(QApplication::focusWidget(), panel->noteField());
    typeIntoWindow(window, "Ask");
    EXPECT_EQ(panel->noteField()->toPlainText(), QStringLiteral("Ask"));
    EXPECT_EQ(panel->titleField()->text(), storedTask(QStringLiteral("t")).title);
}

} // namespace korvane::test

namespace korvane::test {

// The dialog's panel fits its window, also when the window shrinks after it opened,
// and the comment composer at the end of its main column can be scrolled into view.
TEST_F(TaskDetailPanelTest, ThePanelFitsItsWindowAndTheComposerIsReachable)
{
    struct Case
    {
        const char* name;
        int openedAt;
        int shownAt;
    };
    for (const Case& c : {Case{"opened at 800", 800, 800}, Case{"opened at 1000, window shrunk to 800", 1000, 800},
                          Case{"opened at 800, window grown to 1000", 800, 1000}}) {
        SCOPED_TRACE(c.name);
        window.resize(1280, c.openedAt);
        TaskDetailPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        window.resize(1280, c.shownAt);
        pump();
        const QRect inWindow(panel->mapTo(&window, QPoint(0, 0)), panel->size());
        EXPECT_GE(inWindow.top(), 0);
        EXPECT_LE(inWindow.bottom(), window.height() - 1);
        // The panel is not cut by the dialog it sits in: it is exactly as tall as its viewport.
        ASSERT_NE(panel->parentWidget(), nullptr);
        EXPECT_EQ(panel->height(), panel->parentWidget()->height());
        EXPECT_GT(panel->height(), c.shownAt / 2) << "the panel takes the height the dialog allows";

        auto* composer = panel->findChild<TaskCommentComposer*>();
        ASSERT_NE(composer, nullptr);
        QScrollArea* column = nullptr;
        for (QWidget* up = composer->parentWidget(); up && !column; up = up->parentWidget())
            column = qobject_cast<QScrollArea*>(up);
        ASSERT_NE(column, nullptr);
        column->ensureWidgetVisible(composer, 0, 0);
        pump();
        const QRect composerBox(composer->mapTo(&window, QPoint(0, 0)), composer->size());
        const QRect columnBox(column->viewport()->mapTo(&window, QPoint(0, 0)), column->viewport()->size());
        EXPECT_TRUE(columnBox.contains(composerBox)) << "the composer cannot be brought into view";
        EXPECT_TRUE(inWindow.contains(composerBox));
        clickClose(panel);
    }
}

} // namespace korvane::test

namespace korvane::test {

// Labels and projects change elsewhere while the panel is open: the chips and the
// project list are updated where they stand, so a focused chip and an open list stay.
TEST_F(TaskDetailPanelTest, LabelChipsAndTheProjectListChangeInPlace)
{
    const QString work = addLabel(QStringLiteral("работа"));
    const QString call = addLabel(QStringLiteral("звонок"));
    TaskDetailPanel* panel = openPanel();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QPointer<Chip> chip = find<Chip>(QStringLiteral("labelChip:звонок"));
    ASSERT_TRUE(chip);
    chip->setFocus();
    ASSERT_TRUE(chip->hasFocus());
    QComboBox* box = panel->projectBox();
    QSignalSpy removed(box->model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(box->model(), &QAbstractItemModel::dataChanged);

    struct Change
    {
        const char* name;
        std::function<void()> apply;
        QString chipText;
    };
    const QList<Change> changes{
        {"a label added", [&] { addLabel(QStringLiteral("дом")); }, QStringLiteral("звонок")},
        {"another label gone", [&] { db().deleteWhere(db().labels(), QStringLiteral("id = ?1"), {work}); },
         QStringLiteral("звонок")},
        {"the label renamed",
         [&] { renameLabel(call, QStringLiteral("созвон")); },
         QStringLiteral("созвон")},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        pump();
        ASSERT_FALSE(chip.isNull());
        EXPECT_TRUE(chip->hasFocus());
        EXPECT_EQ(chip->text(), change.chipText);
        EXPECT_EQ(find<Chip>(QStringLiteral("labelChip:") + change.chipText), chip.data());
    }
    EXPECT_TRUE(find<Chip>(QStringLiteral("labelChip:дом")));
    EXPECT_FALSE(find<Chip>(QStringLiteral("labelChip:работа")) && find<Chip>(QStringLiteral("labelChip:работа"))->isVisible());
    EXPECT_EQ(removed.size(), 0) << "label changes leave the project list alone";
    EXPECT_EQ(changed.size(), 0);

    // A click on the renamed chip picks the label by its new name.
    chip->click();
    pump();
    EXPECT_TRUE(chip->isSelected());

    box->showPopup();
    ASSERT_TRUE(box->view()->isVisible());
    addProject(QStringLiteral("p-new"), QStringLiteral("Новый"));
    pump();
    EXPECT_TRUE(box->view()->isVisible()) << "the open list stays open";
    EXPECT_EQ(box->currentText(), QStringLiteral("Работа"));
    EXPECT_GE(box->findData(QStringLiteral("p-new")), 0);
    EXPECT_EQ(removed.size(), 0);
    box->hidePopup();
}

} // namespace korvane::test
