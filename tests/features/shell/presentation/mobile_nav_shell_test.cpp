#include "features/navigation/application/mobile_nav_history.h"
#include "features/shell/application/shell_nav_data.h"
#include "features/shell/presentation/mobile_nav_shell.h"
#include "support/database_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTest>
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
            // Reports the new path back as a router would, so a second step back starts from the
            // page reached by the first. The shell pointer is read at call time, which is why the
            // lambda may be made before the shell exists.
            shell->setCurrentPath(route);
        };
        actions.showMessage = [this](const QString& message) { messages.append(message); };
        actions.leaveApplication = [this] { left = true; };
        actions.duplicateTask = [](const QString& id) -> QString {
            // The id "bad" stands for a task that cannot be changed, which lets one selection mix
            // successes and a failure.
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
        // The shell asks for the selection through this callback and is not told when a test
        // changes it, so refreshSelection has to follow wherever the bar's state matters.
        sources.selectedTaskIds = [this] { return selection; };
        sources.canPop = [this] { return canPop; };
        sources.pop = [this] { visited.append(QStringLiteral("pop")); };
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
    bool canPop = false;
};

enum class BackInput
{
    Escape,
    BackKey,
    MouseBack,
};

// Records whether a filter installed before the shell was shown saw a mouse press.
class PressRecorder : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            sawPress = true;
        // Returning false lets the event travel on, so recording does not change what the other
        // receivers get.
        return false;
    }
    bool sawPress = false;
};

TEST_F(MobileNavShellTest, TappingTheOpenItemOnlyClearsTheSelection)
{
    shell->setCurrentPath(QStringLiteral("/today"));
    selection = {QStringLiteral("t1")};
    shell->refreshSelection();
    EXPECT_TRUE(shell->findChild<QWidget*>(QStringLiteral("selectionBar"))->isVisible());
    EXPECT_FALSE(shell->findChild<QToolButton*>(QStringLiteral("shellFab"))->isVisible());
    EXPECT_EQ(shell->findChild<QLabel*>(QStringLiteral("selectionCount"))->text(), QStringLiteral("Выделено: 1"));

    // Tapping the item of the page already open clears the selection and nothing else: no
    // navigation, no new history entry, and the add button returns in place of the selection bar.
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
    // The path is set without a push to the history, so there is no earlier page to return to.
    // Back then leads to Today, and a second back from there leaves the application.
    shell->setCurrentPath(QStringLiteral("/search"));
    shell->handleBack();
    EXPECT_EQ(visited, QStringList{QStringLiteral("/today")});
    EXPECT_EQ(history.entries(), QStringList{QStringLiteral("/today")});
    EXPECT_FALSE(left);
    shell->handleBack();
    EXPECT_TRUE(left);

    left = false;
    visited.clear();
    // Now the history does hold the page, so back returns to the entry before it and does not
    // leave.
    history.push(QStringLiteral("/upcoming"));
    shell->setCurrentPath(QStringLiteral("/upcoming"));
    shell->handleBack();
    EXPECT_EQ(visited, QStringList{QStringLiteral("/today")});
    EXPECT_FALSE(left);
}

TEST_F(MobileNavShellTest, EscapeBackKeyAndMouseBackWalkBackInsideTheShell)
{
    struct Case
    {
        BackInput input;
        QString path;
        // Entries from the root on; the first one is skipped below because resetTo() already
        // provides it, and an empty list means the root alone.
        QStringList history;
        bool canPop;
        QStringList expectedVisits;
        bool expectedLeave;
    };
    const QString today = QStringLiteral("/today");
    const QList<Case> cases = {
        // On the root page only the system's back leaves the application.
        {BackInput::Escape, today, {}, false, {}, false},
        {BackInput::MouseBack, today, {}, false, {}, false},
        {BackInput::BackKey, today, {}, false, {}, true},
        {BackInput::Escape, QStringLiteral("/search"), {}, false, {today}, false},
        {BackInput::MouseBack, QStringLiteral("/upcoming"), {today, QStringLiteral("/upcoming")}, false, {today}, false},
        {BackInput::BackKey, QStringLiteral("/browse"), {today, QStringLiteral("/browse")}, false, {today}, false},
        // A task page opened on top is popped instead.
        {BackInput::Escape, QStringLiteral("/task/t1"), {today}, true, {QStringLiteral("pop")}, false},
    };
    PressRecorder earlier;
    qApp->installEventFilter(&earlier);
    // Qt runs the event filter installed last first. Showing the shell again after the recorder
    // was installed puts the shell's filter ahead of it, so a press the shell answers must not
    // reach the recorder.
    shell->hide();
    shell->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " input " + std::to_string(static_cast<int>(c.input)));
        history.resetTo();
        for (const QString& entry : c.history.mid(1))
            history.push(entry);
        canPop = c.canPop;
        visited.clear();
        left = false;
        // A selection is present in every case, so the check below can show that a step back to
        // another page clears it.
        selection = {QStringLiteral("t1")};
        shell->setCurrentPath(c.path);
        switch (c.input) {
        case BackInput::Escape:
            QTest::keyClick(shell->pageHost(), Qt::Key_Escape);
            break;
        case BackInput::BackKey:
            QTest::keyClick(shell->pageHost(), Qt::Key_Back);
            break;
        case BackInput::MouseBack:
            // Only a press is sent, with no release: the shell must answer on the press itself.
            QTest::mousePress(shell->pageHost(), Qt::BackButton);
            break;
        }
        EXPECT_EQ(visited, c.expectedVisits);
        EXPECT_EQ(left, c.expectedLeave);
        // The selection is checked only where back led to another page; cases that stay on the
        // root or pop a page leave it unchecked.
        if (!c.expectedVisits.isEmpty() && c.expectedVisits.first() != QStringLiteral("pop")) {
            EXPECT_TRUE(selection.isEmpty());
        }
    }
    qApp->removeEventFilter(&earlier);
    // The window's own back handler never sees the button the shell answered.
    EXPECT_FALSE(earlier.sawPress);
}

TEST_F(MobileNavShellTest, EscapeInATextFieldStaysWithTheField)
{
    auto* field = new QLineEdit(shell->pageHost());
    shell->pageHost()->layout()->addWidget(field);
    field->show();
    // The field can hold the application's focus only inside an active window, and the test needs
    // it there to be meaningful.
    QApplication::setActiveWindow(shell.get());
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    shell->setCurrentPath(QStringLiteral("/search"));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(visited.isEmpty());
    // Once focus leaves the field the key goes back again.
    field->clearFocus();
    QTest::keyClick(shell->pageHost(), Qt::Key_Escape);
    EXPECT_EQ(visited, QStringList{QStringLiteral("/today")});
}

TEST_F(MobileNavShellTest, BulkActionsGoOnPastAFailureAndSaySo)
{
    // The failing task stands in the middle, so "c" proves that the loop went on. Two copies and
    // one failure give "Дублировано задач: 2, не удалось: 1".
    selection = {QStringLiteral("a"), QStringLiteral("bad"), QStringLiteral("c")};
    shell->bulkDuplicate();
    EXPECT_EQ(messages.last(), QStringLiteral("Дублировано задач: 2, не удалось: 1"));
    EXPECT_TRUE(selection.isEmpty());

    // Filled again because the first bulk action cleared the selection even though one task
    // failed.
    selection = {QStringLiteral("a"), QStringLiteral("bad"), QStringLiteral("c")};
    shell->bulkComplete();
    EXPECT_EQ(completed, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(messages.last(), QStringLiteral("Завершено задач: 2, не удалось: 1"));

    // With nothing done the message carries no counts.
    selection = {QStringLiteral("bad")};
    shell->bulkDuplicate();
    EXPECT_EQ(messages.last(), QStringLiteral("Не удалось дублировать"));
}

} // namespace
} // namespace korvane
