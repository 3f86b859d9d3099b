/*
 * Drives a real DesktopSidebar over a test database that holds one favourite project, and checks
 * focus halos, row selection, renaming in place, task drops and live updates. The fixture supplies
 * shell actions that log their arguments or throw on demand, so tests read results from renames,
 * messages and moves as well as from the widgets. A rename starts at the shared
 * SidebarRenameRequest, shows a line edit once events are processed, and ends with a key press.
 * Drops are hand-made Qt events sent straight to a row. Database changes reach the rows through
 * the event loop, so the live test waits for them.
 */
#include "database/daos/project_changes.h"
#include "database/daos/project_dao.h"
#include "features/shell/application/shell_nav_data.h"
#include "features/shell/application/sidebar_rename_request.h"
#include "features/shell/presentation/desktop_sidebar.h"
#include "features/shell/presentation/sidebar_nav_row.h"
#include "shared/theme/app_motion.h"
#include "shared/theme/app_theme.h"
#include "shared/widgets/focus_ring.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/snack_bar.h"
#include "shared/util/user_facing_error.h"
#include "support/database_fixture.h"

#include <QAbstractButton>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTest>

namespace korvane {
namespace {

class DesktopSidebarTest : public test::DatabaseFixture
{
protected:
    DesktopSidebarTest()
    {
        // Stored before ShellNavData and the sidebar are built, so the tests start with this
        // project's rows in place.
        projectId = db().projectDao().createProjectWithOptions(QStringLiteral("Дом"), QStringLiteral("#80F0635E"), true,
                                                               false, QStringLiteral("u1"));
        data = std::make_unique<ShellNavData>(db(), QStringLiteral("u1"), QDateTime::currentDateTime());
        ShellActions actions;
        actions.renameProject = [this](const QString& id, const QString& name) {
            // Logged before either throw, so a failed attempt counts too: one failure and one
            // success leave two entries.
            renames.append(id + QLatin1Char('=') + name);
            // The two failures differ on purpose: the text of a UserFacingError reaches the user
            // word for word, while another exception gets a general message.
            if (refuseRename)
                throw UserFacingError(*refuseRename);
            if (failRename)
                throw std::runtime_error("offline");
        };
        actions.showMessage = [this](const QString& message) { messages.append(message); };
        actions.moveTaskToProject = [this](const QString& taskId, const std::optional<QString>& target) {
            // Here the throw comes first, so moves lists just the moves that went through, unlike
            // renames.
            if (failMove)
                throw std::runtime_error("locked");
            moves.append(taskId + QLatin1Char('>') + target.value_or(QStringLiteral("inbox")));
        };
        sidebar = std::make_unique<DesktopSidebar>(*data, request, actions);
        sidebar->resize(300, 800);
        sidebar->show();
        // Lets the queued work of loading and showing finish before a test reads the rows.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // A favourite project appears twice under one route, so this may return two rows, in the order
    // in which the sidebar lists them.
    QList<SidebarNavRow*> projectRows() const
    {
        QList<SidebarNavRow*> rows;
        for (SidebarNavRow* row : sidebar->rows()) {
            if (row->item().route == QStringLiteral("/projects/") + projectId)
                rows.append(row);
        }
        return rows;
    }

    // When set, a rename is refused with this text; it is tested ahead of failRename.
    std::optional<QString> refuseRename;
    QString projectId;
    std::unique_ptr<ShellNavData> data;
    SidebarRenameRequest request;
    std::unique_ptr<DesktopSidebar> sidebar;
    // Members die in reverse order, so these lists go before the sidebar whose callbacks append to
    // them. A test must not leave anything open that would call back while the sidebar is
    // destroyed.
    QStringList renames;
    QStringList messages;
    QStringList moves;
    bool failRename = false;
    bool failMove = false;
};

// Gives the first match, which for a favourite project is just one of its two rows, and null when
// no row has the route.
SidebarNavRow* rowOf(DesktopSidebar& sidebar, const QString& route)
{
    for (SidebarNavRow* row : sidebar.rows()) {
        if (row->item().route == route)
            return row;
    }
    return nullptr;
}

// Drags `task` over `row` as the window would; true when the row takes it.
bool dragOver(SidebarNavRow* row, const DraggedTask& task)
{
    QMimeData mime;
    mime.setData(taskDragMimeType(), encodeDraggedTask(task));
    // The position is in the row's own coordinates because the event goes directly to the row,
    // with no real drag loop or window in between.
    QDragEnterEvent enter(row->rect().center(), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(row, &enter);
    return enter.isAccepted();
}

// Drags `task` over `row` and lets it go there.
void drop(SidebarNavRow* row, const DraggedTask& task)
{
    // Qt sends a drop only to a widget that took the drag's enter event, so the enter comes first
    // here as well. Its answer is ignored, which lets a test drop on a refusing row and check that
    // nothing moves.
    dragOver(row, task);
    // The event keeps only a pointer to its mime data, and the object used in dragOver is gone by
    // now.
    QMimeData mime;
    mime.setData(taskDragMimeType(), encodeDraggedTask(task));
    QDropEvent event(QPointF(row->rect().center()), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(row, &event);
}

// The sidebar's buttons keep the focus after a click; once keys reach one, its halo
// shows where they go.
TEST_F(DesktopSidebarTest, AClickedSidebarButtonShowsItsHaloWhenKeysReachIt)
{
    // The override is static and would carry over to later tests, so the last line of this test
    // takes it back.
    AppMotion::setReducedOverride(true);
    sidebar->activateWindow();
    // Without an active window setFocus would not give the button real focus, and the hasFocus
    // check below would fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sidebar.get()));
    for (const char* name : {"sidebarAddTask", "sidebarNewProject"}) {
        SCOPED_TRACE(name);
        auto* button = sidebar->findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_TRUE(button);
        FocusRing* ring = FocusRing::of(button);
        ASSERT_TRUE(ring);
        // The mouse reason stands for a click: the button has focus, yet its ring stays off until
        // a key arrives.
        button->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(button->hasFocus());
        EXPECT_FALSE(ring->focused());
        // A letter: the window's shortcuts take such keys, the control sees them first.
        QTest::keyClick(button, Qt::Key_T);
        EXPECT_TRUE(ring->focused());
        button->clearFocus();
        EXPECT_FALSE(ring->focused());
    }
    AppMotion::setReducedOverride(std::nullopt);
}

TEST_F(DesktopSidebarTest, FavouriteHasTwoRowsBothSelectedOnItsPagesAndAnOpaqueColour)
{
    const QList<SidebarNavRow*> rows = projectRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->item().color->alpha(), 255); // "#80…" is read as opaque
    const QString page = QStringLiteral("/projects/") + projectId;
    // A page below the project selects the same two rows as the project page itself.
    for (const QString& path : QStringList{page, page + QStringLiteral("/guest")}) {
        sidebar->setCurrentPath(path);
        for (SidebarNavRow* row : sidebar->rows()) {
            // Comparing every row, not just the project's, also proves that nothing else stays
            // selected.
            const bool projectRow = rows.contains(row);
            EXPECT_EQ(row->isSelected(), projectRow) << row->item().route.toStdString();
        }
    }
    // Matching does not run the other way: on the parent path the project rows lose their
    // selection and only the "/projects" row has it.
    sidebar->setCurrentPath(QStringLiteral("/projects"));
    for (SidebarNavRow* row : sidebar->rows())
        EXPECT_EQ(row->isSelected(), row->item().route == QStringLiteral("/projects")) << row->item().route.toStdString();
}

TEST_F(DesktopSidebarTest, AFailedRenameKeepsTheFieldOpenAndSaysSo)
{
    failRename = true;
    request.request(projectId);
    // The pending id is already taken when request() returns, before any event is processed, so
    // the same project can be asked for again later.
    EXPECT_FALSE(request.projectId().has_value());
    QCoreApplication::processEvents();
    auto* field = sidebar->findChild<QLineEdit*>(QStringLiteral("sidebarRenameField"));
    ASSERT_NE(field, nullptr);
    // The spaces show two things at once: the stored name is trimmed to "Дача", while the field
    // keeps the text exactly as typed after the failure.
    field->setText(QStringLiteral("  Дача  "));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(renames, QStringList{projectId + QStringLiteral("=Дача")});
    EXPECT_EQ(messages, QStringList{QStringLiteral("Не удалось переименовать проект")});
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->text(), QStringLiteral("  Дача  "));

    failRename = false;
    // The same field submits again without a new request, and this time success closes it.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(renames.size(), 2);
    EXPECT_FALSE(field->isVisible());
}

TEST_F(DesktopSidebarTest, ARefusedRenameSaysWhyAndKeepsTheTypedName)
{
    // 81 letters, one more than the message allows. The refusal itself comes from the fixture's
    // callback, which does not look at the length.
    const QString tooLong(81, QChar(0x0416));
    refuseRename = QStringLiteral("Название не может быть длиннее 80 символов");
    request.request(projectId);
    QCoreApplication::processEvents();
    auto* field = sidebar->findChild<QLineEdit*>(QStringLiteral("sidebarRenameField"));
    ASSERT_NE(field, nullptr);
    field->setText(tooLong);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(messages, QStringList{*refuseRename});
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->text(), tooLong);
    // Left open, the field would submit again as the sidebar closes after the lists.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(field->isVisible());
}

// Under the window's own style the field keeps the whole height of its letters.
TEST_F(DesktopSidebarTest, TheRenameFieldShowsItsTextWhole)
{
    applyAppTheme(AppBrightness::Light, std::nullopt);
    request.request(projectId);
    QCoreApplication::processEvents();
    auto* field = sidebar->findChild<QLineEdit*>(QStringLiteral("sidebarRenameField"));
    ASSERT_NE(field, nullptr);
    // Applies the style sheet to the field now, so that the size hint and font measured below are
    // the themed ones.
    field->ensurePolished();
    EXPECT_LE(field->sizeHint().height(), field->height());
    EXPECT_GE(field->height(), QFontMetrics(field->font()).height());
    // The style sheet belongs to the whole application, so it is cleared for the tests that
    // follow.
    qApp->setStyleSheet(QString());
}

TEST_F(DesktopSidebarTest, BlankOrUnchangedNameLeavesWithoutStoring)
{
    // The first text is empty once trimmed, the second equals the stored name; both close the
    // field without calling renameProject.
    for (const QString& text : QStringList{QStringLiteral("   "), QStringLiteral("Дом")}) {
        request.request(projectId);
        QCoreApplication::processEvents();
        auto* field = sidebar->findChild<QLineEdit*>(QStringLiteral("sidebarRenameField"));
        ASSERT_NE(field, nullptr);
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_FALSE(field->isVisible());
    }
    EXPECT_TRUE(renames.isEmpty());
}

TEST_F(DesktopSidebarTest, DroppedTasksMoveOnlyWhereTheyWouldChangeProject)
{
    const QString page = QStringLiteral("/projects/") + projectId;
    struct Case
    {
        QString route;
        // No value means that the task lies in the inbox.
        std::optional<QString> taskProject;
        QString expectedMove; // empty: refused
        QString expectedMessage;
    };
    // A row takes a task only if it stands for a place the task is not in yet. From the project to
    // "/inbox" gives "t1>inbox", but from the inbox to "/inbox" is refused, as are "/today" and
    // "/projects", which name no project to move to.
    const QList<Case> cases = {
        {QStringLiteral("/inbox"), projectId, QStringLiteral("t1>inbox"), QStringLiteral("Задача перемещена в «Входящие»")},
        {QStringLiteral("/inbox"), std::nullopt, QString(), QString()},
        {page, std::nullopt, QStringLiteral("t1>") + projectId, QStringLiteral("Задача перемещена в «Дом»")},
        {page, QStringLiteral("other"), QStringLiteral("t1>") + projectId, QStringLiteral("Задача перемещена в «Дом»")},
        {page, projectId, QString(), QString()},
        {QStringLiteral("/today"), projectId, QString(), QString()},
        {QStringLiteral("/projects"), projectId, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route.toStdString() + " from " + c.taskProject.value_or(QStringLiteral("inbox")).toStdString());
        // One sidebar serves all the cases, so the log has to start empty for each.
        moves.clear();
        SidebarNavRow* row = rowOf(*sidebar, c.route);
        ASSERT_NE(row, nullptr);
        const DraggedTask task{QStringLiteral("t1"), QStringLiteral("Купить хлеб"), c.taskProject};
        const bool accepted = dragOver(row, task);
        EXPECT_EQ(accepted, !c.expectedMove.isEmpty());
        EXPECT_EQ(row->isDropHighlighted(), accepted);
        // Sent to refusing rows too: the move list must stay empty there even if a drop arrives.
        drop(row, task);
        EXPECT_FALSE(row->isDropHighlighted());
        EXPECT_EQ(moves, c.expectedMove.isEmpty() ? QStringList() : QStringList{c.expectedMove});
        // A refused case skips the snack check, since the snack of an earlier case may still be
        // showing.
        if (!c.expectedMessage.isEmpty()) {
            SnackBar* snack = AppSnack::current(sidebar.get());
            ASSERT_NE(snack, nullptr);
            EXPECT_EQ(snack->text(), c.expectedMessage);
        }
    }
}

TEST_F(DesktopSidebarTest, UndoMovesTheTaskBackAndAFailedMoveSaysSo)
{
    SidebarNavRow* inbox = rowOf(*sidebar, QStringLiteral("/inbox"));
    drop(inbox, {QStringLiteral("t1"), QStringLiteral("Купить хлеб"), projectId});
    SnackBar* snack = AppSnack::current(sidebar.get());
    ASSERT_NE(snack, nullptr);
    ASSERT_NE(snack->actionButton(), nullptr);
    // Undo uses the same moveTaskToProject action, with the project the task came from as its
    // target, hence a second entry in moves.
    snack->actionButton()->click();
    EXPECT_EQ(moves, (QStringList{QStringLiteral("t1>inbox"), QStringLiteral("t1>") + projectId}));

    // The failure is reported through showMessage, not through a snack with an undo button. The
    // exact list also shows that the successful move above sent nothing that way.
    failMove = true;
    drop(inbox, {QStringLiteral("t2"), QStringLiteral("Позвонить"), projectId});
    EXPECT_EQ(messages, QStringList{QStringLiteral("Не удалось переместить задачу")});
}

// Another device renames the project, adds one and takes the favourite mark off:
// the rows that stay are the same widgets (one may hold a drop or the pointer's
// press), updated and in the stored order.
TEST_F(DesktopSidebarTest, LiveChangesUpdateTheSameRows)
{
    // The favourite's row comes first and the one in the project list second; the end of the test
    // relies on this order.
    const QList<SidebarNavRow*> before = projectRows();
    ASSERT_EQ(before.size(), 2);
    // A QPointer turns null when its widget is destroyed, so it can tell an updated row from one
    // that was rebuilt.
    QPointer<SidebarNavRow> favourite = before[0];
    QPointer<SidebarNavRow> mine = before[1];
    QPointer<SidebarNavRow> all = rowOf(*sidebar, QStringLiteral("/projects"));

    db().projectDao().updateProject(projectId, {.name = QStringLiteral("Дача")});
    const QString other = db().projectDao().createProject(QStringLiteral("Работа"), QStringLiteral("u1"));
    // The change arrives through the event loop, so these checks retry until it does; once the
    // title has changed on one row, its twin is expected to match at once.
    QTRY_VERIFY(rowOf(*sidebar, QStringLiteral("/projects/") + other) != nullptr);
    QTRY_COMPARE(mine->item().title, QStringLiteral("Дача"));
    EXPECT_EQ(favourite->item().title, QStringLiteral("Дача"));
    EXPECT_EQ(projectRows(), (QList<SidebarNavRow*>{favourite, mine}));
    EXPECT_EQ(rowOf(*sidebar, QStringLiteral("/projects")), all.data());
    // Counts projects, not rows: two projects here, though the favourite makes three project rows.
    EXPECT_EQ(all->item().count, 2);
    SidebarNavRow* otherRow = rowOf(*sidebar, QStringLiteral("/projects/") + other);
    // Positions settle only after a layout pass, which is why this check retries as well.
    QTRY_VERIFY(otherRow->y() > mine->y() && all->y() > otherRow->y());

    db().projectDao().updateProject(projectId, {.isFavorite = false});
    QTRY_COMPARE(projectRows().size(), 1);
    EXPECT_EQ(projectRows().first(), mine.data());
    // The removed row is deleted later, by a posted event. Flushing those events destroys it now,
    // so the pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(favourite.isNull());
}

} // namespace
} // namespace korvane
