/*
 * Runs task writes against a test database, with the connection either refusing or accepting them,
 * and checks both the stored row and the text of the snack shown on a bare window. The fixture
 * stores one project, one task in it and one section. The write fault is a switch on the shared
 * connection, so a test sets it right before the action it should hit and clears it right after.
 */
#include "features/projects/presentation/section_drop.h"
#include "features/tasks/application/task_actions.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/snack_bar.h"
#include "support/provider_fixture.h"

#include <QAbstractButton>
#include <QApplication>

#include <sqlite3.h>

#include <functional>

namespace korvane {
namespace {

// The project page's writes (completing a task as its rows do, moving it into a
// section): a refused write says so and stores nothing; an undo stores the old state.
class ProjectPageWritesTest : public test::ProviderFixture
{
public:
    ProjectPageWritesTest()
    {
        window.resize(800, 600);
        window.show();
        addProject(QStringLiteral("p"), QStringLiteral("Работа"));
        addTask(QStringLiteral("t"), [](TasksCompanion& task) { task.projectId = QStringLiteral("p"); });
        db().insert(db().sections(), SectionsCompanion::insert(QStringLiteral("s"), QStringLiteral("p"), QStringLiteral("Позже")));
    }

    using ProviderFixture::scope;

    TaskEntry stored() { return *db().taskDao().findById(QStringLiteral("t")); }
    QString snackText()
    {
        // With no snack up the result is an empty string, so a missing message fails the
        // comparison with the expected text instead of dereferencing null.
        const SnackBar* snack = AppSnack::current(&window);
        return snack ? snack->text() : QString();
    }

    QWidget window;
};

TEST_F(ProjectPageWritesTest, ARefusedWriteSaysSoAndStoresNothing)
{
    const struct {
        const char* action;
        std::function<void(ProjectPageWritesTest&)> run;
    } cases[] = {
        {"complete",
         [](ProjectPageWritesTest& t) { taskViewEnvironment(t.scope())->actionsFor(&t.window).completeWithUndo(t.stored(), true); }},
        {"move to a section",
         [](ProjectPageWritesTest& t) {
             moveTaskToSection(&t.window, t.scope(), t.stored(), QStringLiteral("s"), QStringLiteral("Позже"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Read before the fault is set, so the comparison below is against the row as it stood; as
        // nothing is stored, the second case starts from that same row.
        const TaskEntry before = stored();
        db().connection().setWriteFault(SQLITE_FULL);
        c.run(*this);
        db().connection().setWriteFault(std::nullopt);
        EXPECT_EQ(snackText(), QStringLiteral("Не удалось сохранить изменения"));
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(ProjectPageWritesTest, UndoStoresTheOldStateAndARefusedUndoSaysSo)
{
    moveTaskToSection(&window, scope(), stored(), QStringLiteral("s"), QStringLiteral("Позже"));
    ASSERT_EQ(stored().sectionId, QStringLiteral("s"));
    // The move has already been stored, so the fault meets only the undo that the click runs.
    db().connection().setWriteFault(SQLITE_BUSY);
    AppSnack::current(&window)->actionButton()->click();
    db().connection().setWriteFault(std::nullopt);
    EXPECT_EQ(stored().sectionId, QStringLiteral("s"));
    EXPECT_EQ(snackText(), QStringLiteral("Не удалось сохранить изменения"));

    // The undo was refused, so the task is still in its section here; this second round takes an
    // undo that succeeds.
    taskViewEnvironment(scope())->actionsFor(&window).completeWithUndo(stored(), true);
    ASSERT_TRUE(stored().isCompleted);
    AppSnack::current(&window)->actionButton()->click();
    EXPECT_FALSE(stored().isCompleted);
}

} // namespace
} // namespace korvane
