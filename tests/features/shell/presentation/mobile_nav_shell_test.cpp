#include "features/shell/application/mobile_nav_history.h"
#include "features/shell/application/shell_nav_data.h"
#include "features/shell/presentation/mobile_nav_shell.h"
#include "support/database_fixture.h"

#include <QLabel>
#include <QToolButton>

namespace korvane {
namespace {

class MobileNavShellTest : public test::DatabaseFixture
{
protected:
    MobileNavShellTest()
    {
        data = std::make_unique<ShellNavData>(db(), QStringLiteral("u1"), QDateTime::currentDateTime());
        ShellActions actions;
        actions.navigate = [this](const QString& route) {
            visited.append(route);
            shell->setCurrentPath(route);
        };
        actions.showMessage = [this](const QString& message) { messages.append(message); };
        actions.leaveApplication = [this] { left = true; };
        actions.duplicateTask = [](const QString& id) -> QString {
            if (id == QStringLiteral("bad"))
                throw std::runtime_error("locked");
            return id + QStringLiteral("-copy");
        };
        actions.completeTask = [this](const QString& id) {
            if (id == QStringLiteral("bad"))
                throw std::runtime_error("locked");
            completed.append(id);
        };
        MobileShellSources sources;
        sources.selectedTaskIds = [this] { return selection; };
        sources.clearSelection = [this] {
            selection.clear();
            shell->refreshSelection();
        };
        shell = std::make_unique<MobileNavShell>(*data, history, actions, sources);
        shell->resize(390, 844);
        shell->show();
    }

    std::unique_ptr<ShellNavData> data;
    MobileNavHistory history;
    std::unique_ptr<MobileNavShell> shell;
    QStringList selection;
    QStringList visited;
    QStringList messages;
    QStringList completed;
    bool left = false;
};

TEST_F(MobileNavShellTest, TappingTheOpenItemOnlyClearsTheSelection)
{
    shell->setCurrentPath(QStringLiteral("/today"));
    selection = {QStringLiteral("t1")};
    shell->refreshSelection();
    EXPECT_TRUE(shell->findChild<QWidget*>(QStringLiteral("selectionBar"))->isVisible());
    EXPECT_FALSE(shell->findChild<QToolButton*>(QStringLiteral("shellFab"))->isVisible());
    EXPECT_EQ(shell->findChild<QLabel*>(QStringLiteral("selectionCount"))->text(), QStringLiteral("Выделено: 1"));

    shell->tapItem(MobileNavItem::Today);
    EXPECT_TRUE(selection.isEmpty());
    EXPECT_TRUE(visited.isEmpty());
    EXPECT_EQ(history.entries(), QStringList{QStringLiteral("/today")});
    EXPECT_TRUE(shell->findChild<QToolButton*>(QStringLiteral("shellFab"))->isVisible());

    shell->tapItem(MobileNavItem::Browse);
    EXPECT_EQ(visited, QStringList{QStringLiteral("/browse")});
    EXPECT_EQ(history.entries().last(), QStringLiteral("/browse"));
}

TEST_F(MobileNavShellTest, BackWalksTheHistoryThenTodayThenLeaves)
{
    shell->setCurrentPath(QStringLiteral("/search"));
    shell->handleBack();
    EXPECT_EQ(visited, QStringList{QStringLiteral("/today")});
    EXPECT_EQ(history.entries(), QStringList{QStringLiteral("/today")});
    EXPECT_FALSE(left);
    shell->handleBack();
    EXPECT_TRUE(left);

    left = false;
    visited.clear();
    history.push(QStringLiteral("/upcoming"));
    shell->setCurrentPath(QStringLiteral("/upcoming"));
    shell->handleBack();
    EXPECT_EQ(visited, QStringList{QStringLiteral("/today")});
    EXPECT_FALSE(left);
}

TEST_F(MobileNavShellTest, BulkActionsGoOnPastAFailureAndSaySo)
{
    selection = {QStringLiteral("a"), QStringLiteral("bad"), QStringLiteral("c")};
    shell->bulkDuplicate();
    EXPECT_EQ(messages.last(), QStringLiteral("Дублировано задач: 2, не удалось: 1"));
    EXPECT_TRUE(selection.isEmpty());

    selection = {QStringLiteral("a"), QStringLiteral("bad"), QStringLiteral("c")};
    shell->bulkComplete();
    EXPECT_EQ(completed, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(messages.last(), QStringLiteral("Завершено задач: 2, не удалось: 1"));

    selection = {QStringLiteral("bad")};
    shell->bulkDuplicate();
    EXPECT_EQ(messages.last(), QStringLiteral("Не удалось дублировать"));
}

} // namespace
} // namespace korvane
