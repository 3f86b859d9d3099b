/*
 * Opens the habit page over the fixture's database, changes the habit underneath it as another
 * device would, and checks what becomes of the page's widgets. The writes go through
 * db().habitDao() and may reach the page later, so the tests wait with QTRY_ macros before they
 * look at the result. Widgets are found by object name, so a renamed one must be renamed here too.
 */
#include "database/daos/habit_dao.h"
#include "features/habits/application/habit_controller.h"
#include "features/habits/application/habit_providers.h"
#include "features/habits/domain/date_key.h"
#include "features/habits/presentation/habit_detail_screen.h"
#include "support/provider_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Handed to the page through setToday(), so the marks on 15, 16 and 17 March stay the three days
// before today whenever the test runs.
const QDate kToday(2026, 3, 18);

// A habit done on the three days before today, on an open page scrolled down a little.
class HabitDetailScreenTest : public ProviderFixture
{
protected:
    // The habit comes first because the marks and the page need its id. The low window leaves
    // content to scroll, and it has to be active before a test can check keyboard focus. ASSERT_
    // macros cannot be used in a constructor, hence the EXPECT_.
    HabitDetailScreenTest()
    {
        HabitDraft draft;
        draft.name = QStringLiteral("Зарядка");
        m_id = scope().read(habitControllerProvider)->createHabit(draft);
        for (int back = 1; back <= 3; ++back)
            db().habitDao().setMark(m_id, dateKeyFor(kToday.addDays(-back)), 1.0);
        m_screen = std::make_unique<HabitDetailScreen>(scope(), m_id);
        m_screen->setToday(kToday);
        m_screen->resize(700, 420);
        m_screen->show();
        m_screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_screen.get()));
        settle();
    }

    QLabel* label(const char* name) const { return m_screen->findChild<QLabel*>(QString::fromLatin1(name)); }
    QScrollBar* scrollBar() const
    {
        return m_screen->findChild<QScrollArea*>(QStringLiteral("habitDetailScroll"))->verticalScrollBar();
    }

    QString m_id;
    // Declared last, so the page is destroyed first, while the scope of the base fixture that it
    // was built on still exists.
    std::unique_ptr<HabitDetailScreen> m_screen;
};

TEST_F(HabitDetailScreenTest, ALiveChangeShowsTheNewDataInTheSameWidgetsKeepingFocusScrollAndAnOpenDropDown)
{
    QTRY_COMPARE(label("habitTotal")->text(), QStringLiteral("3"));
    EXPECT_EQ(label("habitTitle")->text(), QStringLiteral("Зарядка"));
    // A QPointer turns null when its widget is deleted, so these three tell a kept widget from one
    // rebuilt under the same name.
    const QPointer<QComboBox> period = m_screen->findChild<QComboBox*>(QStringLiteral("scorePeriod"));
    const QPointer<QWidget> more = m_screen->findChild<QWidget*>(QStringLiteral("habitMore"));
    const QPointer<QWidget> streak = m_screen->findChild<QWidget*>(QStringLiteral("streakRow"));
    ASSERT_TRUE(period && more && streak);
    // setValue() stops at the maximum, so without room for 120 the later scroll checks would
    // compare against a position never reached.
    ASSERT_GT(scrollBar()->maximum(), 120);
    scrollBar()->setValue(120);
    period->setFocus();
    period->showPopup();
    ASSERT_TRUE(period->view()->isVisible());

    // Another device renames the habit and marks today, which grows the streak.
    HabitsCompanion rename;
    rename.name = QStringLiteral("Утренняя зарядка");
    db().habitDao().updateHabit(m_id, rename);
    db().habitDao().setMark(m_id, dateKeyFor(kToday), 1.0);

    QTRY_COMPARE(label("habitTitle")->text(), QStringLiteral("Утренняя зарядка"));
    QTRY_COMPARE(label("habitTotal")->text(), QStringLiteral("4"));
    settle();
    EXPECT_TRUE(period && more && streak) << "a live change lets go of none of the page's widgets";
    EXPECT_EQ(m_screen->findChild<QComboBox*>(QStringLiteral("scorePeriod")), period.data());
    EXPECT_EQ(m_screen->findChild<QWidget*>(QStringLiteral("habitMore")), more.data());
    EXPECT_TRUE(more->isVisible());
    // Comparing the whole list also rules out a second row beside the kept one.
    EXPECT_EQ(m_screen->findChildren<QWidget*>(QStringLiteral("streakRow")), QList<QWidget*>{streak.data()})
        << "the grown streak keeps its row";
    EXPECT_TRUE(period->view()->isVisible()) << "the open drop-down stays open";
    EXPECT_EQ(scrollBar()->value(), 120);
    period->hidePopup();
    EXPECT_TRUE(period->hasFocus());

    // Choosing a period from the drop-down redraws in place too.
    Q_EMIT period->activated(period->findData(91));
    EXPECT_EQ(m_screen->scorePeriod(), 91);
    EXPECT_EQ(m_screen->findChild<QComboBox*>(QStringLiteral("scorePeriod")), period.data());
    // Emitting activated() does not move the selection by itself, so 91 here shows that the page
    // has set it.
    EXPECT_EQ(period->currentData().toInt(), 91);
    EXPECT_EQ(scrollBar()->value(), 120);
}

TEST_F(HabitDetailScreenTest, AHabitDeletedElsewhereLeavesOnlyTheBarWithItsWayBack)
{
    QTRY_COMPARE(label("habitTotal")->text(), QStringLiteral("3"));
    const QPointer<QWidget> more = m_screen->findChild<QWidget*>(QStringLiteral("habitMore"));
    auto* scroll = m_screen->findChild<QScrollArea*>(QStringLiteral("habitDetailScroll"));

    db().habitDao().deleteHabit(m_id);
    QTRY_VERIFY(scroll->isHidden());
    // isHidden() is true only for a widget hidden itself, not merely through its parent, and the
    // QPointer shows that the button was kept rather than deleted.
    EXPECT_TRUE(more && more->isHidden());
    EXPECT_TRUE(label("habitTitle")->text().isEmpty());
}

} // namespace
