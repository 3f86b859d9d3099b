/*
 * Drives the subtask controller against a real database and reads the rows back, while a counter
 * records how often the controller reports a change. The later tests leave the controller aside:
 * one splits a hand-made list of dated subtasks around a day, the other reads the providers for
 * today's and upcoming subtasks. Items are created through the controller or inserted directly,
 * then compared as title and due day in list order.
 */
#include "database/daos/check_item_dao.h"
#include "features/tasks/application/check_item_controller.h"
#include "features/tasks/application/subtask_lists.h"
#include "features/tasks/application/task_detail_providers.h"
#include "support/provider_fixture.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Monday.
const QDate kMonday(2026, 3, 23);

class CheckItemControllerTest : public ProviderFixture
{
protected:
    CheckItemControllerTest()
    {
        addProject("p", "Проект");
        addTask("t", [](TasksCompanion& t) { t.projectId = QStringLiteral("p"); });
    }

    // Titles with their due days ("-" for none), in list order.
    QStringList items()
    {
        QStringList found;
        for (const TaskCheckItemEntry& item : db().checkItemDao().forTask("t"))
            found << item.title + "@" + (item.dueDate ? item.dueDate->date().toString(Qt::ISODate) : "-");
        return found;
    }

    // Returns the first item with this title, so titles within a test must differ. An unknown
    // title throws, which ends the test at once instead of passing an empty id on to the
    // controller.
    QString itemId(const QString& title)
    {
        for (const TaskCheckItemEntry& item : db().checkItemDao().forTask("t")) {
            if (item.title == title)
                return item.id;
        }
        throw std::runtime_error("no such item");
    }

    int m_published = 0;
    // The callback counts publications; tests that prepare items through the controller reset the
    // counter before the step they measure.
    CheckItemController m_controller{db(), [this] { ++m_published; }};
};

TEST_F(CheckItemControllerTest, AddsUpdatesAndPublishes)
{
    // A title of nothing but spaces is dropped: no row and no publication.
    m_controller.addItem("t", "  ", 4, std::nullopt);
    EXPECT_TRUE(items().isEmpty());
    EXPECT_EQ(m_published, 0);
    m_controller.addItem("t", " Молоко ", 2, at(kMonday));
    EXPECT_EQ(items(), QStringList({"Молоко@2026-03-23"}));
    // The item takes its project from the task, as addItem is not given one.
    EXPECT_EQ(db().checkItemDao().forTask("t").first().projectId, QString("p"));
    EXPECT_EQ(m_published, 1);

    const QString id = itemId("Молоко");
    // An absent date leaves the stored one alone, while a null date clears it.
    m_controller.update(id, "Сливки", 2, Value<QDateTime>::absent());
    EXPECT_EQ(items(), QStringList({"Сливки@2026-03-23"}));
    m_controller.update(id, "Сливки", 2, Value<QDateTime>::null());
    EXPECT_EQ(items(), QStringList({"Сливки@-"}));
    // A blank title rejects the whole edit, so the valid date passed with it is not stored either.
    m_controller.update(id, " ", 2, at(kMonday));
    EXPECT_EQ(items(), QStringList({"Сливки@-"}));
    EXPECT_EQ(m_published, 1); // edits do not publish

    m_controller.toggle(id, true);
    m_controller.remove(id);
    EXPECT_TRUE(items().isEmpty());
    // Toggling and removing publish once each, which takes the count from 1 to 3.
    EXPECT_EQ(m_published, 3);
    m_controller.restore(id); // the snack's undo
    EXPECT_EQ(items(), QStringList({"Сливки@-"}));
}

TEST_F(CheckItemControllerTest, SpreadsOpenItemsAndLeavesDoneOnesAlone)
{
    for (const char* title : {"a", "b", "done", "c"})
        m_controller.addItem("t", title, 4, std::nullopt);
    m_controller.update(itemId("done"), "done", 4, at(kMonday.addDays(-7)));
    m_controller.toggle(itemId("done"), true);
    m_published = 0;

    EXPECT_EQ(m_controller.spreadOpenItems("t", kMonday, kMonday.addDays(2), false), 3);
    // Three open items over three days get one day each. The done item keeps its place and its
    // date, and uses up no day: c follows b on the 25th.
    EXPECT_EQ(items(), QStringList({"a@2026-03-23", "b@2026-03-24", "done@2026-03-16", "c@2026-03-25"}));
    EXPECT_EQ(m_published, 1);

    EXPECT_EQ(m_controller.clearOpenItemDates("t"), 3);
    EXPECT_EQ(items(), QStringList({"a@-", "b@-", "done@2026-03-16", "c@-"}));
    // With no open date left to clear the call returns 0 and does not publish, so the count stays
    // at 2.
    EXPECT_EQ(m_controller.clearOpenItemDates("t"), 0);
    EXPECT_EQ(m_published, 2);
}

TEST_F(CheckItemControllerTest, NothingOpenSpreadsNothing)
{
    m_controller.addItem("t", "a", 4, std::nullopt);
    m_controller.toggle(itemId("a"), true);
    m_published = 0;
    EXPECT_EQ(m_controller.spreadOpenItems("t", kMonday, kMonday, true), 0);
    EXPECT_EQ(m_published, 0);
}

TEST(SubtaskLists, SplitsDatedSubtasksAroundToday)
{
    const QDateTime today = QDateTime(kMonday, QTime());
    QList<CheckItemWithTask> pairs;
    for (const auto& [id, day] : {std::pair("yesterday", -1), std::pair("today", 0), std::pair("tomorrow", 1)}) {
        CheckItemWithTask pair;
        pair.item.id = id;
        // The 18:00 time shows that days are compared, not moments: today's item is later than the
        // midnight passed as today, yet still counts as due by today.
        pair.item.dueDate = QDateTime(kMonday.addDays(day), QTime(18, 0));
        pairs << pair;
    }
    QStringList dueBy;
    for (const CheckItemWithTask& pair : subtasksDueBy(pairs, today))
        dueBy << pair.item.id;
    EXPECT_EQ(dueBy, QStringList({"yesterday", "today"}));
    const auto byDay = subtasksByDayFrom(pairs, today);
    // Keys are the midnights of the days, in order; yesterday's item gets no key.
    EXPECT_EQ(byDay.keys(), QList<QDateTime>({today, QDateTime(kMonday.addDays(1), QTime())}));
    EXPECT_EQ(byDay.first().first().item.id, QString("today"));
}

TEST_F(CheckItemControllerTest, TodaysSubtasksSkipFinishedTasks)
{
    addTask("archived", [](TasksCompanion& t) { t.isArchived = true; });
    TaskCheckItemsCompanion open = TaskCheckItemsCompanion::insert("i1", "t", "Открытая");
    open.dueDate = at(today().addDays(-1), 10);
    TaskCheckItemsCompanion ofArchived = TaskCheckItemsCompanion::insert("i2", "archived", "В архиве");
    ofArchived.dueDate = at(today(), 10);
    db().insert(db().taskCheckItems(), open);
    db().insert(db().taskCheckItems(), ofArchived);
    const QList<CheckItemWithTask> due = valueOf(scope().read(todaySubtasksProvider));
    ASSERT_EQ(due.size(), 1);
    EXPECT_EQ(due.first().item.id, QString("i1"));
    // Neither item shows up here: the open one is dated before today, and the one dated today
    // belongs to an archived task.
    EXPECT_TRUE(valueOf(scope().read(upcomingSubtasksByDayProvider)).isEmpty());
}

} // namespace
