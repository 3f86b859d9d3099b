/*
 * Drives the project menu against callbacks that write down each request as a line of text, so a
 * test compares the whole sequence of steps and not just the outcome. The fixture fills one
 * project and one set of actions, and tests change those, the duplicate's id or the answer to the
 * question before calling run(). The route given to the menu stands for the page that is open,
 * which decides whether archiving or deleting also navigates away. The last test goes through the
 * real popup and then destroys the host widget to check that later choices have no effect.
 */
#include "features/navigation/presentation/project_menu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A project menu over a bare host that records what it asked of the window.
class ProjectMenuTest : public ::testing::Test
{
protected:
    // The callbacks capture the fixture, so they read duplicateId and answerYes when called. A
    // test can change either one after construction and the next run sees it.
    ProjectMenuTest()
    {
        project.id = QStringLiteral("p1");
        project.name = QStringLiteral("Дом");
        project.isFavorite = true;
        actions.navigate = [this](const QString& route) { calls.append(QStringLiteral("go ") + route); };
        actions.showMessage = [this](const QString& message) { calls.append(QStringLiteral("say ") + message); };
        // The new state is recorded as on or off. The project starts as a favourite, so toggling
        // it has to ask for off.
        actions.setProjectFavorite = [this](const QString& id, bool favourite) {
            calls.append(QStringLiteral("favourite ") + id + (favourite ? QStringLiteral(" on") : QStringLiteral(" off")));
        };
        // The returned id is what tells the menu whether a copy was made, so it comes from a field
        // that a test can empty.
        actions.duplicateProject = [this](const QString& id) {
            calls.append(QStringLiteral("duplicate ") + id);
            return duplicateId;
        };
        actions.copyToClipboard = [this](const QString& text) { calls.append(QStringLiteral("copy ") + text); };
        actions.webAppBaseUrl = QStringLiteral("https://app.example");
        actions.archiveProject = [this](const QString& id) { calls.append(QStringLiteral("archive ") + id); };
        actions.deleteProject = [this](const QString& id) { calls.append(QStringLiteral("delete ") + id); };
        // Title, text and button label are joined with a bar, which lets one expected string check
        // all three and their order.
        actions.confirm = [this](const QString& title, const QString& text, const QString& confirm) {
            calls.append(QStringLiteral("ask ") + title + QLatin1Char('|') + text + QLatin1Char('|') + confirm);
            return answerYes;
        };
    }

    // Runs one action with the given route open and returns what it asked for. The log is cleared
    // first and the menu is built anew, so cases don't affect each other and callbacks replaced by
    // a test take effect.
    QStringList run(ProjectMenuAction action, const QString& path)
    {
        calls.clear();
        auto menu = std::make_shared<ProjectMenu>(&host, actions, [path] { return path; });
        // Edit lands here as long as actions.editProject is unset, which is how the constructor
        // leaves it.
        menu->setEditFallback([this] { calls.append(QStringLiteral("rename inline")); });
        menu->run(action, project);
        return calls;
    }

    QWidget host;
    ShellActions actions;
    ProjectEntry project;
    QString duplicateId = QStringLiteral("p9");
    bool answerYes = true;
    QStringList calls;
};

TEST_F(ProjectMenuTest, ItemsInOrderWithTheFavouriteLabelFollowingTheProject)
{
    for (const bool favourite : {true, false}) {
        project.isFavorite = favourite;
        QMenu menu;
        const auto items = ProjectMenu::populate(menu, project);
        QStringList labels;
        // Separators have no text of their own, so a dash stands in for them and their positions
        // are checked along with the labels.
        for (QAction* action : menu.actions())
            labels.append(action->isSeparator() ? QStringLiteral("—") : action->text());
        EXPECT_EQ(labels, (QStringList{QStringLiteral("Изменить"),
                                       favourite ? QStringLiteral("Убрать из избранного") : QStringLiteral("В избранное"),
                                       QStringLiteral("Дублировать"), QStringLiteral("Скопировать ссылку"),
                                       QStringLiteral("—"), QStringLiteral("Посмотреть активность"),
                                       QStringLiteral("Архивировать"), QStringLiteral("—"), QStringLiteral("Удалить")}));
        // The menu holds nine actions, but the two separators are not among the returned pairs,
        // which leaves seven.
        EXPECT_EQ(items.size(), 7);
        EXPECT_EQ(items.last().second, ProjectMenuAction::Delete);
    }
}

TEST_F(ProjectMenuTest, EachActionAsksTheWindowForItsStepsAndMessage)
{
    const QString own = QStringLiteral("/projects/p1");
    // The question names the project and says that its tasks go too. Delete has to ask it before
    // any other step.
    const QString ask = QStringLiteral("ask Удалить проект?|Проект «Дом» и все его задачи будут удалены.|Удалить");
    struct Case
    {
        ProjectMenuAction action;
        QString path;
        QStringList expected;
    };
    // The path decides whether the page is left. /projects/p1 and /projects/p1/guest both belong
    // to the project, while /projects/p12 merely begins with the same characters and must not
    // cause a move to /inbox. Delete follows the same rule after a yes, but shows no message.
    const QList<Case> cases = {
        {ProjectMenuAction::Edit, own, {QStringLiteral("rename inline")}},
        {ProjectMenuAction::ToggleFavorite, own, {QStringLiteral("favourite p1 off")}},
        {ProjectMenuAction::Duplicate, own, {QStringLiteral("duplicate p1"), QStringLiteral("say Проект «Дом» дублирован")}},
        {ProjectMenuAction::CopyLink, own,
         {QStringLiteral("copy https://app.example/p/p1"), QStringLiteral("say Ссылка на проект скопирована")}},
        {ProjectMenuAction::ViewActivity, own, {QStringLiteral("go /reports")}},
        // Archiving the open project leaves its page before the message.
        {ProjectMenuAction::Archive, own,
         {QStringLiteral("archive p1"), QStringLiteral("go /inbox"), QStringLiteral("say Проект «Дом» в архиве")}},
        {ProjectMenuAction::Archive, own + QStringLiteral("/guest"),
         {QStringLiteral("archive p1"), QStringLiteral("go /inbox"), QStringLiteral("say Проект «Дом» в архиве")}},
        {ProjectMenuAction::Archive, QStringLiteral("/projects/p12"),
         {QStringLiteral("archive p1"), QStringLiteral("say Проект «Дом» в архиве")}},
        {ProjectMenuAction::Archive, QStringLiteral("/browse"),
         {QStringLiteral("archive p1"), QStringLiteral("say Проект «Дом» в архиве")}},
        {ProjectMenuAction::Delete, own, {ask, QStringLiteral("delete p1"), QStringLiteral("go /inbox")}},
        {ProjectMenuAction::Delete, QStringLiteral("/today"), {ask, QStringLiteral("delete p1")}},
    };
    for (const Case& c : cases) {
        // The cases share one assertion, so the trace adds the path and the action's number to a
        // failure.
        SCOPED_TRACE(c.path.toStdString() + " " + std::to_string(static_cast<int>(c.action)));
        EXPECT_EQ(run(c.action, c.path), c.expected);
    }
}

TEST_F(ProjectMenuTest, RefusalsAndEmptyResultsStaySilent)
{
    answerYes = false;
    EXPECT_EQ(run(ProjectMenuAction::Delete, QStringLiteral("/projects/p1")).size(), 1); // only the question
    // An empty id means that no copy came back, so the request is logged but the message about a
    // duplicate must not follow.
    duplicateId.clear();
    EXPECT_EQ(run(ProjectMenuAction::Duplicate, QStringLiteral("/today")), QStringList{QStringLiteral("duplicate p1")});

    // The window's own project form wins over the inline fallback.
    actions.editProject = [this](const QString& id) { calls.append(QStringLiteral("form ") + id); };
    EXPECT_EQ(run(ProjectMenuAction::Edit, QStringLiteral("/today")), QStringList{QStringLiteral("form p1")});

    // This callback throws without logging, so the failure message is the only line expected. The
    // exception must not leave run(), and neither the move to /inbox nor the archived message may
    // follow a failed save.
    actions.archiveProject = [](const QString&) { throw std::runtime_error("offline"); };
    EXPECT_EQ(run(ProjectMenuAction::Archive, QStringLiteral("/projects/p1")),
              QStringList{QStringLiteral("say Не удалось сохранить изменения")});
}

TEST_F(ProjectMenuTest, AChoiceMadeAfterTheHostWentAwayDoesNothing)
{
    auto hostWidget = std::make_unique<QWidget>();
    auto menu = std::make_shared<ProjectMenu>(hostWidget.get(), actions, [] { return QStringLiteral("/today"); });
    QMenu* popup = menu->open(project, QPoint(10, 10));
    // The test has to stop on null, because the next line dereferences the popup.
    ASSERT_NE(popup, nullptr);
    const QList<QAction*> items = popup->actions();
    // The index counts separators: four items, a separator at 4, the activity item at 5, then this
    // one. The text check guards against a changed order.
    QAction* archive = items.at(6);
    ASSERT_EQ(archive->text(), QStringLiteral("Архивировать"));
    archive->trigger();
    EXPECT_EQ(calls.first(), QStringLiteral("archive p1"));

    calls.clear();
    // With the host alive this run logs two lines, the archive and its message. The same call
    // after the reset must add none, so the total stays at two.
    menu->run(ProjectMenuAction::Archive, project);
    hostWidget.reset();
    menu->run(ProjectMenuAction::Archive, project);
    EXPECT_EQ(calls.size(), 2); // archive and message, once
}

} // namespace
} // namespace korvane
