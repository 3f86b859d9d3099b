#include "features/display/domain/display_filters.h"
#include "features/display/domain/display_pipeline.h"
#include "features/display/domain/display_pipeline_cache.h"
#include "features/display/domain/display_choices.h"
#include "support/qt_printers.h"

#include <QLocale>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>
#include <tuple>

using namespace korvane;

namespace {

// A Tuesday a few days before summer time ends (25 October).
const QDate kToday(2026, 10, 20);

QDateTime at(const QDate& day, int hour = 0, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute));
}

TaskEntry makeTask(const QString& id, const std::function<void(TaskEntry&)>& edit)
{
    TaskEntry task;
    task.id = id;
    task.title = id;
    task.createdAt = at(kToday.addDays(-30));
    edit(task);
    return task;
}

QStringList idsOf(const QList<TaskEntry>& tasks)
{
    QStringList ids;
    for (const TaskEntry& task : tasks)
        ids << task.id;
    return ids;
}

class DisplayPipelineTest : public testing::Test
{
protected:
    // a: today 09:00 P2; b: undated, deadline yesterday, P1; c: tomorrow untimed P4;
    // d: tomorrow 10:00 P4; e: nothing dated, P3.
    const QList<TaskEntry> m_tasks{
        makeTask("a", [](TaskEntry& t) { t.title = "Бета"; t.dueDate = at(kToday, 9); t.priority = 2; t.sortOrder = 3; t.createdAt = at({2026, 10, 1}, 10); t.projectId = "p1"; }),
        makeTask("b", [](TaskEntry& t) { t.title = "альфа"; t.deadline = at(kToday.addDays(-1)); t.priority = 1; t.sortOrder = 1; t.createdAt = at({2026, 10, 2}); }),
        makeTask("c", [](TaskEntry& t) { t.title = "Гамма"; t.dueDate = at(kToday.addDays(1)); t.priority = 4; t.sortOrder = 2; t.createdAt = at({2026, 10, 3}); t.projectId = "p1"; }),
        makeTask("d", [](TaskEntry& t) { t.title = "дельта"; t.dueDate = at(kToday.addDays(1), 10); t.priority = 4; t.sortOrder = 0; t.createdAt = at({2026, 10, 4}); t.projectId = "p2"; }),
        makeTask("e", [](TaskEntry& t) { t.title = "Ёж"; t.priority = 3; t.sortOrder = 4; t.createdAt = at({2026, 9, 30}); t.projectId = "p3"; }),
    };
    const TaskLabelNames m_labels{{"a", {"дом", "работа"}}, {"b", {"Дом"}}, {"c", {}}, {"d", {"работа"}}};
    const ProjectNaming m_projects = [](const std::optional<QString>& id) -> QString {
        if (!id)
            return "Входящие";
        return *id == "p3" ? "Дом" : "Работа";
    };

    static QStringList titlesOf(const QList<GroupedTasks>& groups)
    {
        QStringList titles;
        for (const GroupedTasks& group : groups)
            titles << group.title + ":" + idsOf(group.tasks).join(",");
        return titles;
    }
};

TEST_F(DisplayPipelineTest, SortsByEachOrder)
{
    const struct
    {
        DisplaySortBy sortBy;
        QStringList expected;
    } cases[] = {
        {DisplaySortBy::Manual, {"d", "b", "c", "a", "e"}},
        // Overdue by deadline, today, then tomorrow with the timed task first, undated last.
        {DisplaySortBy::Smart, {"b", "a", "d", "c", "e"}},
        // Lower-cased UTF-16 units: "ё" comes after every other Cyrillic letter.
        {DisplaySortBy::Name, {"b", "a", "c", "d", "e"}},
        // The untimed task (midnight) before the timed one; undated last in input order.
        {DisplaySortBy::DueDate, {"a", "c", "d", "b", "e"}},
        {DisplaySortBy::Priority, {"b", "a", "e", "c", "d"}},
        {DisplaySortBy::CreatedAt, {"d", "c", "b", "a", "e"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(displayChoiceName(test.sortBy).toStdString());
        DisplayOptions options;
        options.sortBy = test.sortBy;
        EXPECT_EQ(idsOf(applyDisplaySort(m_tasks, options, kToday)), test.expected);
    }
}

TEST_F(DisplayPipelineTest, SmartBuckets)
{
    EXPECT_EQ(smartBucket(m_tasks[0], kToday), 1); // due today at a past hour: today, not overdue
    EXPECT_EQ(smartBucket(m_tasks[1], kToday), 0); // undated but its deadline passed
    EXPECT_EQ(smartBucket(m_tasks[2], kToday), 2);
    EXPECT_EQ(smartBucket(m_tasks[4], kToday), 3);
}

TEST_F(DisplayPipelineTest, GroupsByEachGrouping)
{
    const struct
    {
        DisplayGroupBy groupBy;
        QStringList expected;
    } cases[] = {
        {DisplayGroupBy::None, {":a,b,c,d,e"}},
        {DisplayGroupBy::Priority, {"P1:b", "P2:a", "P3:e", "P4:c,d"}},
        // b has only a deadline, so it is undated here although smart sorts it overdue.
        {DisplayGroupBy::DueDate, {"Сегодня:a", "Завтра:c,d", "Без срока:b,e"}},
        // A task with two labels stands in both groups; "Дом" and "дом" stay apart.
        {DisplayGroupBy::Label, {"Дом:b", "дом:a", "работа:a,d", "Без метки:c,e"}},
        // Projects that share a title share a group, in the order of first appearance.
        {DisplayGroupBy::Project, {"Работа:a,c,d", "Входящие:b", "Дом:e"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(displayChoiceName(test.groupBy).toStdString());
        DisplayOptions options;
        options.groupBy = test.groupBy;
        EXPECT_EQ(titlesOf(applyDisplayGroup(m_tasks, options, m_labels, m_projects, kToday)), test.expected);
    }
}

TEST_F(DisplayPipelineTest, BoardWithoutGroupingHasDueDateColumns)
{
    const DisplayOptions options;
    EXPECT_EQ(titlesOf(applyBoardColumns(m_tasks, options, m_labels, m_projects, kToday)),
              QStringList({"Сегодня:a", "Завтра:c,d", "Без срока:b,e"}));
    DisplayOptions byPriority;
    byPriority.groupBy = DisplayGroupBy::Priority;
    EXPECT_EQ(applyBoardColumns(m_tasks, byPriority, m_labels, m_projects, kToday),
              applyDisplayGroup(m_tasks, byPriority, m_labels, m_projects, kToday));
}

TEST_F(DisplayPipelineTest, DueGroupTitlesNameLaterDaysAndOverdue)
{
    const QList<TaskEntry> tasks{
        makeTask("late", [](TaskEntry& t) { t.dueDate = at(kToday.addDays(-3), 8); }),
        makeTask("friday", [](TaskEntry& t) { t.dueDate = at(kToday.addDays(3)); }),
        makeTask("next-year", [](TaskEntry& t) { t.dueDate = at(kToday.addDays(400)); }),
    };
    DisplayOptions options;
    options.groupBy = DisplayGroupBy::DueDate;
    EXPECT_EQ(titlesOf(applyDisplayGroup(tasks, options, {}, m_projects, kToday)),
              QStringList({"Просрочено:late", "Пт, 23 октября:friday", "Ср, 24 ноября 2027:next-year"}));
}

TEST_F(DisplayPipelineTest, FiltersByDuePriorityAndLabel)
{
    const struct
    {
        const char* name;
        std::function<void(DisplayOptions&)> set;
        QStringList expected;
    } cases[] = {
        {"nothing set", [](DisplayOptions&) {}, {"a", "b", "c", "d", "e"}},
        {"today", [](DisplayOptions& o) { o.dueFilter = DisplayDueFilter::Today; }, {"a"}},
        {"none", [](DisplayOptions& o) { o.dueFilter = DisplayDueFilter::None; }, {"b", "e"}},
        {"p4", [](DisplayOptions& o) { o.priorityFilter = DisplayPriorityFilter::P4; }, {"c", "d"}},
        {"label in other case", [](DisplayOptions& o) { o.labelFilter = " ДОМ "; }, {"a", "b"}},
        {"no label", [](DisplayOptions& o) { o.labelFilter = DisplayOptions::kNoLabel; }, {"c", "e"}},
        {"blank label", [](DisplayOptions& o) { o.labelFilter = "  "; }, {"a", "b", "c", "d", "e"}},
        {"label and priority", [](DisplayOptions& o) { o.labelFilter = "работа"; o.priorityFilter = DisplayPriorityFilter::P2; }, {"a"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        DisplayOptions options;
        test.set(options);
        EXPECT_EQ(idsOf(applyDisplayFilters(m_tasks, options, m_labels, kToday)), test.expected);
    }
}

// A screen keeps one cache over its runs while the labels change: the label filter
// reads each task's labels through it, and must follow the names each run is given
// (a label renamed, removed, added, a task's last label taken off), both on a run that
// finds the tasks by their ids' text and on the later ones that find them by address.
TEST_F(DisplayPipelineTest, TheLabelFilterFollowsChangedNamesThroughOneCache)
{
    const struct
    {
        const char* name;
        QString filter;
        TaskLabelNames before;
        TaskLabelNames after;
    } cases[] = {
        {"a label renamed to the filter's", "сад", m_labels, {{"a", {"сад", "работа"}}, {"b", {"Дом"}}, {"d", {"работа"}}}},
        {"the filter's label renamed away", "дом", m_labels, {{"a", {"дача", "работа"}}, {"b", {"Дача"}}, {"d", {"работа"}}}},
        {"the filter's label removed", "работа", m_labels, {{"a", {"дом"}}, {"b", {"Дом"}}}},
        {"a task's last label taken off", DisplayOptions::kNoLabel, m_labels, {{"a", {"дом", "работа"}}, {"d", {"работа"}}}},
        {"a label added to an unlabelled task", "дом", m_labels, {{"a", {"дом", "работа"}}, {"b", {"Дом"}}, {"e", {"дом"}}}},
        {"an exact twin added", "Дом", {{"a", {"дом"}}}, {{"a", {"дом"}}, {"b", {"Дом"}}}},
    };
    const ProjectNaming naming = [](const std::optional<QString>&) { return QString(); };
    // Names of tasks outside the list, more than its tasks: each task is looked up by
    // its id, unless the cache read the names already.
    const auto withOthers = [](TaskLabelNames labels) {
        for (int other = 0; other < 10; ++other)
            labels.insert(QStringLiteral("x%1").arg(other), {QStringLiteral("дом")});
        return labels;
    };
    for (const auto& test : cases) {
        for (const bool others : {false, true}) {
            SCOPED_TRACE(test.name + std::string(others ? ", names of other tasks" : ""));
            DisplayOptions options;
            options.labelFilter = test.filter;
            const TaskLabelNames before = others ? withOthers(test.before) : test.before;
            const TaskLabelNames after = others ? withOthers(test.after) : test.after;
            DisplayPipelineCache cache;
            const auto filtered = [&](const TaskLabelNames& labels) {
                QStringList ids;
                for (const GroupedPositions& group :
                     applyDisplayPipelinePositions(m_tasks, options, labels, naming, kToday, false, &cache)) {
                    for (const qsizetype position : group.positions)
                        ids << m_tasks.at(position).id;
                }
                ids.sort(); // in the manual order: the tasks kept are what is compared
                return ids;
            };
            for (const TaskLabelNames* labels : {&before, &before, &after, &after}) {
                QStringList expected = idsOf(applyDisplayFilters(m_tasks, options, *labels, kToday));
                expected.sort();
                EXPECT_EQ(filtered(*labels), expected);
            }
        }
    }
}

// "дом" and "Дом" are two labels: the panel offers and ticks each, and the list
// keeps to the one chosen. A filter spelled as no label still matches ignoring case.
TEST(DisplayFilters, LabelsThatDifferInCaseFilterApart)
{
    const QList<TaskEntry> tasks{makeTask("lower", [](TaskEntry&) {}), makeTask("upper", [](TaskEntry&) {}),
                                 makeTask("none", [](TaskEntry&) {})};
    const TaskLabelNames labels{{QStringLiteral("lower"), {QStringLiteral("дом")}},
                                {QStringLiteral("upper"), {QStringLiteral("Дом"), QStringLiteral("Работа")}}};
    const QStringList labelList{QStringLiteral("дом"), QStringLiteral("Дом"), QStringLiteral("Работа")};
    const struct
    {
        const char* filter;
        QStringList shown;
    } cases[] = {
        {"дом", {"lower"}},
        {"Дом", {"upper"}},
        {" Дом ", {"upper"}},
        {"ДОМ", {"lower", "upper"}},
        {"работа", {"upper"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        DisplayOptions options;
        options.labelFilter = QString::fromUtf8(c.filter);
        EXPECT_EQ(idsOf(applyDisplayFilters(tasks, options, labels, kToday)), c.shown);
    }
    for (const QString& label : {QStringLiteral("дом"), QStringLiteral("Дом")}) {
        DisplayOptions options;
        options.labelFilter = label;
        EXPECT_EQ(normalizeLabelFilter(options.labelFilter, labelList), label) << "the panel ticks the chosen twin";
    }
}

TEST(DisplayFilters, WeekAndOverdueCountCalendarDays)
{
    // Summer time ends on 25 October: the week from the 20th still ends with the 27th.
    const QList<TaskEntry> tasks{
        makeTask("yesterday", [](TaskEntry& t) { t.dueDate = at(kToday.addDays(-1), 23); }),
        makeTask("earlier-today", [](TaskEntry& t) { t.dueDate = at(kToday, 0, 30); }),
        makeTask("seventh-day", [](TaskEntry& t) { t.dueDate = at(kToday.addDays(7), 23, 30); }),
        makeTask("eighth-day", [](TaskEntry& t) { t.dueDate = at(kToday.addDays(8)); }),
        makeTask("undated", [](TaskEntry&) {}),
    };
    DisplayOptions week;
    week.dueFilter = DisplayDueFilter::Week;
    EXPECT_EQ(idsOf(applyDisplayFilters(tasks, week, {}, kToday)), QStringList({"earlier-today", "seventh-day"}));
    DisplayOptions overdue;
    overdue.dueFilter = DisplayDueFilter::Overdue;
    EXPECT_EQ(idsOf(applyDisplayFilters(tasks, overdue, {}, kToday)), QStringList({"yesterday"}));
}

TEST(SmartSort, ResolvesACircleOfRulesTheSameWayEachTime)
{
    // A < B (same day, timed first), B < C (priority), C < A (priority): no order
    // satisfies all three. The merge sort settles it by the order it meets them.
    const QList<TaskEntry> tasks{
        makeTask("A", [](TaskEntry& t) { t.dueDate = at(kToday.addDays(1), 10); t.priority = 4; }),
        makeTask("B", [](TaskEntry& t) { t.dueDate = at(kToday.addDays(1)); t.priority = 1; }),
        makeTask("C", [](TaskEntry& t) { t.dueDate = at(kToday.addDays(2)); t.priority = 3; }),
    };
    DisplayOptions smart;
    smart.sortBy = DisplaySortBy::Smart;
    EXPECT_EQ(idsOf(applyDisplaySort(tasks, smart, kToday)), QStringList({"C", "A", "B"}));
    QList<TaskEntry> reversed(tasks.crbegin(), tasks.crend());
    QStringList once = idsOf(applyDisplaySort(reversed, smart, kToday));
    EXPECT_EQ(idsOf(applyDisplaySort(reversed, smart, kToday)), once);
    std::sort(once.begin(), once.end());
    EXPECT_EQ(once, QStringList({"A", "B", "C"}));
}

TEST(SmartSort, EveryOrderGivesAStablePermutationOfRandomTasks)
{
    QRandomGenerator random(20261020);
    QList<TaskEntry> tasks;
    for (int i = 0; i < 3000; ++i) {
        tasks << makeTask(QString::number(i), [&](TaskEntry& t) {
            t.title = QString(QChar(u'а' + random.bounded(5)));
            t.priority = 1 + random.bounded(4);
            t.sortOrder = random.bounded(50);
            t.createdAt = at(kToday.addDays(-random.bounded(5)), random.bounded(3));
            if (random.bounded(3) != 0)
                t.dueDate = at(kToday.addDays(random.bounded(-3, 4)), random.bounded(2) * (9 + random.bounded(3)));
            if (random.bounded(3) == 0)
                t.deadline = at(kToday.addDays(random.bounded(-3, 4)));
        });
    }
    QStringList inputIds = idsOf(tasks);
    std::sort(inputIds.begin(), inputIds.end());
    for (const DisplaySortBy sortBy : {DisplaySortBy::Manual, DisplaySortBy::Smart, DisplaySortBy::Name,
                                       DisplaySortBy::DueDate, DisplaySortBy::Priority, DisplaySortBy::CreatedAt}) {
        SCOPED_TRACE(displayChoiceName(sortBy).toStdString());
        DisplayOptions options;
        options.sortBy = sortBy;
        const QStringList first = idsOf(applyDisplaySort(tasks, options, kToday));
        EXPECT_EQ(idsOf(applyDisplaySort(tasks, options, kToday)), first);
        QStringList sortedIds = first;
        std::sort(sortedIds.begin(), sortedIds.end());
        EXPECT_EQ(sortedIds, inputIds);
    }
}

} // namespace

namespace {

// The one-pass pipeline against its steps in turn, for every sort, grouping,
// completed choice and a few filters, over random tasks with shared titles and
// labels (so ties and tasks in several label groups occur).
TEST(DisplayPipeline, EqualsFilterSortAndGroupInTurnForEveryCombination)
{
    QRandomGenerator random(11);
    QList<TaskEntry> tasks;
    TaskLabelNames labels;
    const QStringList names{"дом", "Дом", "работа", "срочно"};
    for (int i = 0; i < 80; ++i) {
        tasks.append(makeTask(QString::number(i), [&](TaskEntry& t) {
            t.title = QStringList{"Альфа", "бета", "Бета", "гамма"}.at(random.bounded(4));
            t.priority = 1 + random.bounded(4);
            t.sortOrder = random.bounded(5);
            t.isCompleted = random.bounded(3) == 0;
            if (random.bounded(3) != 0)
                t.dueDate = at(kToday.addDays(random.bounded(-3, 4)), random.bounded(2) * 9);
            if (random.bounded(4) == 0)
                t.deadline = at(kToday.addDays(random.bounded(-2, 3)));
            if (random.bounded(3) != 0)
                t.projectId = QStringLiteral("p%1").arg(random.bounded(3));
        }));
        QStringList own;
        for (int n = random.bounded(3); n > 0; --n)
            own << names.at(random.bounded(names.size()));
        if (!own.isEmpty())
            labels.insert(QString::number(i), own);
    }
    const ProjectNaming naming = [](const std::optional<QString>& id) { return id.value_or(QStringLiteral("Входящие")); };
    const QList<DisplayOptions> filters{
        DisplayOptions(),
        DisplayOptions().copyWith([](DisplayOptions& o) { o.priorityFilter = DisplayPriorityFilter::P2; }),
        DisplayOptions().copyWith([](DisplayOptions& o) { o.labelFilter = QStringLiteral("дом"); o.dueFilter = DisplayDueFilter::Week; }),
    };
    const QList<DisplaySortBy> sorts{DisplaySortBy::Manual, DisplaySortBy::Smart,    DisplaySortBy::Name,
                                     DisplaySortBy::DueDate, DisplaySortBy::Priority, DisplaySortBy::CreatedAt};
    const QList<DisplayGroupBy> groups{DisplayGroupBy::None, DisplayGroupBy::Label, DisplayGroupBy::DueDate,
                                       DisplayGroupBy::Priority, DisplayGroupBy::Project};
    for (const DisplayOptions& filter : filters) {
        for (const DisplaySortBy sort : sorts) {
            for (const DisplayGroupBy group : groups) {
                for (const bool showCompleted : {false, true}) {
                    DisplayOptions options = filter;
                    options.sortBy = sort;
                    options.groupBy = group;
                    options.showCompleted = showCompleted;
                    QList<TaskEntry> shown;
                    for (const TaskEntry& task : tasks) {
                        if (showCompleted || !task.isCompleted)
                            shown.append(task);
                    }
                    const QList<TaskEntry> sorted = applyDisplaySort(applyDisplayFilters(shown, options, labels, kToday), options, kToday);
                    EXPECT_EQ(applyDisplayPipeline(tasks, options, labels, naming, kToday),
                              applyDisplayGroup(sorted, options, labels, naming, kToday))
                        << int(sort) << " " << int(group) << " " << showCompleted;
                    EXPECT_EQ(applyDisplayPipeline(tasks, options, labels, naming, kToday, true),
                              applyBoardColumns(sorted, options, labels, naming, kToday));
                }
            }
        }
    }
}

} // namespace

namespace {

// The name order is the order of the lower-cased titles, by code units, for any
// script: capitals, ё, a dotted capital I (two code points when lower-cased), a
// letter outside the basic plane; equal titles keep their input order.
TEST(DisplayNameSort, FollowsTheLowerCasedTitles)
{
    const QStringList titles{QStringLiteral("бета"),   QStringLiteral("Альфа"), QStringLiteral("İz"),
                             QStringLiteral("iz"),     QStringLiteral("Ёж"),    QStringLiteral("еж"),
                             QString::fromUtf8("\xF0\x90\x90\x80x"), QString::fromUtf8("\xF0\x90\x90\xA8" "a"),
                             QStringLiteral("ALPHA"),  QStringLiteral("alpha"), QStringLiteral("Zeta"),
                             QStringLiteral("ζήτα"),   QStringLiteral("ΖΉΤΑ")};
    QList<TaskEntry> tasks;
    for (int i = 0; i < titles.size(); ++i)
        tasks.append(makeTask(QString::number(i), [&](TaskEntry& t) { t.title = titles.at(i); }));
    QList<TaskEntry> expected = tasks;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const TaskEntry& a, const TaskEntry& b) { return a.title.toLower() < b.title.toLower(); });
    DisplayOptions options;
    options.sortBy = DisplaySortBy::Name;
    EXPECT_EQ(idsOf(applyDisplaySort(tasks, options, kToday)), idsOf(expected));
}

} // namespace

namespace {

// Titles that share a long beginning, are beginnings of each other, are empty, or
// hold a NUL unit: the order still equals a plain stable sort of the lower-cased
// titles, for lists that share a prefix and lists that do not.
TEST(DisplayNameSort, SharedBeginningsAndPrefixesSortAsThePlainOrder)
{
    QRandomGenerator random(7);
    const QStringList starts{QStringLiteral("Задача номер "), QStringLiteral("задача номер 1"), QString()};
    const QString pieces[] = {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("Я"),
                              QString(QChar(0)), QStringLiteral("ё"), QStringLiteral("Ё"), QStringLiteral("Ѐ"),
                              QStringLiteral("Џ"), QStringLiteral("ѐ"), QStringLiteral("Ж"), QStringLiteral("İ"), QString()};
    for (const QString& start : starts) {
        for (const bool mixed : {false, true}) {
            QList<TaskEntry> tasks;
            for (int i = 0; i < 400; ++i) {
                QString title = mixed && random.bounded(5) == 0 ? QStringLiteral("Другое") : start;
                for (int n = random.bounded(4); n > 0; --n)
                    title += pieces[random.bounded(int(std::size(pieces)))];
                tasks.append(makeTask(QString::number(i), [&](TaskEntry& t) { t.title = title; }));
            }
            QList<TaskEntry> expected = tasks;
            std::stable_sort(expected.begin(), expected.end(),
                             [](const TaskEntry& a, const TaskEntry& b) { return a.title.toLower() < b.title.toLower(); });
            DisplayOptions options;
            options.sortBy = DisplaySortBy::Name;
            EXPECT_EQ(idsOf(applyDisplaySort(tasks, options, kToday)), idsOf(expected)) << start.toStdString() << mixed;
        }
    }
}

} // namespace

namespace {

QList<TaskEntry> plainNameOrder(QList<TaskEntry> tasks)
{
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const TaskEntry& a, const TaskEntry& b) { return a.title.toLower() < b.title.toLower(); });
    return tasks;
}

// Screens without a cache of their own share the lower-cased titles of earlier
// builds: a list of the same tasks again, a short list between long ones, a renamed
// task and a list over other tasks all still sort as the plain order, Cyrillic
// capitals and ё included.
TEST(DisplayNameSort, BuildsInTurnSortAsThePlainOrder)
{
    const QStringList words{QStringLiteral("Ёлка"), QStringLiteral("ёж"), QStringLiteral("Яблоко"),
                            QStringLiteral("арбуз"), QStringLiteral("Арбуз"), QStringLiteral("Zebra"),
                            QStringLiteral("жук"), QStringLiteral("Жук 2"), QStringLiteral("е")};
    QList<TaskEntry> tasks;
    for (int i = 0; i < 5000; ++i)
        tasks.append(makeTask(QString::number(i), [&](TaskEntry& t) { t.title = words.at(i % words.size()) + QString::number(i % 37); }));
    DisplayOptions options;
    options.sortBy = DisplaySortBy::Name;
    EXPECT_EQ(idsOf(applyDisplaySort(tasks, options, kToday)), idsOf(plainNameOrder(tasks)));
    const QList<TaskEntry> few = tasks.mid(100, 12);
    EXPECT_EQ(idsOf(applyDisplaySort(few, options, kToday)), idsOf(plainNameOrder(few)));
    QList<TaskEntry> renamed = tasks;
    renamed[7].title = QStringLiteral("0 первая");
    renamed[8].title = QStringLiteral("ЁЁЁ последняя"); // ё after я
    const QStringList order = idsOf(applyDisplaySort(renamed, options, kToday));
    EXPECT_EQ(order, idsOf(plainNameOrder(renamed)));
    EXPECT_EQ(order.first(), QStringLiteral("7"));
    EXPECT_EQ(order.last(), QStringLiteral("8"));
    QList<TaskEntry> others;
    for (int i = 0; i < 300; ++i)
        others.append(makeTask(QStringLiteral("o%1").arg(i), [&](TaskEntry& t) { t.title = QStringLiteral("Другое %1").arg(i % 17); }));
    EXPECT_EQ(idsOf(applyDisplaySort(others, options, kToday)), idsOf(plainNameOrder(others)));
    EXPECT_EQ(idsOf(applyDisplaySort(tasks, options, kToday)), idsOf(plainNameOrder(tasks)));
}

// Label groups of builds without a cache follow the label names of each build.
TEST(DisplayPipeline, LabelGroupsFollowChangedLabelNamesWithoutACache)
{
    const QList<TaskEntry> tasks{makeTask("a", [](TaskEntry& t) { t.title = "a"; }),
                                 makeTask("b", [](TaskEntry& t) { t.title = "b"; })};
    DisplayOptions options;
    options.groupBy = DisplayGroupBy::Label;
    const ProjectNaming naming = [](const std::optional<QString>&) { return QString(); };
    const auto titles = [&](const TaskLabelNames& labels) {
        QStringList shown;
        for (const GroupedTasks& group : applyDisplayPipeline(tasks, options, labels, naming, kToday))
            shown << group.title + ":" + idsOf(group.tasks).join(",");
        return shown;
    };
    EXPECT_EQ(titles({{"a", {"дом"}}, {"b", {"работа"}}}), (QStringList{"дом:a", "работа:b"}));
    EXPECT_EQ(titles({{"a", {"работа"}}, {"b", {"дом"}}}), (QStringList{"дом:b", "работа:a"}));
    EXPECT_EQ(titles({{"b", {"Дача"}}}), (QStringList{"Дача:b", "Без метки:a"}));
}

// A list shorter than the label names looks its tasks' names up (reading the names
// into a cache's table would cost a pass over all of them); one whose cache holds the
// names reads them from the table. Both give the same groups, in each order.
TEST(DisplayPipeline, LabelGroupsOfAListShorterThanTheNamesAsFromTheTable)
{
    QList<TaskEntry> tasks;
    for (const char* id : {"a", "b", "c", "d"})
        tasks << makeTask(id, [id](TaskEntry& t) { t.title = QString::fromLatin1(id); });
    // Tasks of other lists too; "d" has no entry, "c" an empty one.
    const TaskLabelNames names{{"a", {"дом", "Сад"}}, {"b", {"дом"}}, {"c", {}},      {"x", {"работа"}},
                               {"y", {"Дом"}},        {"z", {"сад"}}, {"w", {"дом"}}};
    const ProjectNaming naming = [](const std::optional<QString>&) { return QString(); };
    for (const DisplaySortBy sortBy : {DisplaySortBy::Manual, DisplaySortBy::Name, DisplaySortBy::CreatedAt}) {
        SCOPED_TRACE(displayChoiceName(sortBy).toStdString());
        DisplayOptions options;
        options.groupBy = DisplayGroupBy::Label;
        options.sortBy = sortBy;
        const auto shown = [&](DisplayPipelineCache& cache) {
            QStringList groups;
            const auto positions = applyDisplayPipelinePositions(tasks, options, names, naming, kToday, true, &cache);
            for (const GroupedTasks& group : tasksOfGroups(tasks, positions))
                groups << group.title + ":" + idsOf(group.tasks).join(",");
            return groups;
        };
        DisplayPipelineCache lookedUp;
        DisplayPipelineCache read;
        read.useLabelNames(names);
        EXPECT_EQ(shown(lookedUp), (QStringList{"дом:a,b", "Сад:a", "Без метки:c,d"}));
        EXPECT_EQ(shown(read), shown(lookedUp));
        EXPECT_FALSE(lookedUp.holdsLabelNames(names));
    }
}

} // namespace

namespace {

// What a screen shows, worked out the plain way: a stable sort by each order's own
// comparison (the smart order, whose rules can compare in a circle, as the sort of
// a list alone gives it), then the groups made by walking the sorted tasks.
class PlainDisplayPipeline
{
public:
    PlainDisplayPipeline(const TaskLabelNames& labels, const ProjectNaming& naming)
        : m_labels(labels)
        , m_naming(naming)
    {
    }

    QList<GroupedTasks> run(const QList<TaskEntry>& tasks, const DisplayOptions& options) const
    {
        QList<TaskEntry> shown;
        for (const TaskEntry& task : tasks) {
            if (options.showCompleted || !task.isCompleted)
                shown << task;
        }
        return group(sorted(shown, options), options.groupBy);
    }

private:
    static std::pair<QDate, QTime> wall(const QDateTime& value) { return {value.date(), value.time()}; }

    static QList<TaskEntry> sorted(QList<TaskEntry> tasks, const DisplayOptions& options)
    {
        const auto by = [&tasks](auto before) { std::stable_sort(tasks.begin(), tasks.end(), before); };
        switch (options.sortBy) {
        case DisplaySortBy::Manual:
            by([](const TaskEntry& a, const TaskEntry& b) { return a.sortOrder < b.sortOrder; });
            break;
        case DisplaySortBy::Name:
            by([](const TaskEntry& a, const TaskEntry& b) { return a.title.toLower() < b.title.toLower(); });
            break;
        case DisplaySortBy::DueDate:
            by([](const TaskEntry& a, const TaskEntry& b) {
                if (!a.dueDate || !b.dueDate)
                    return a.dueDate && !b.dueDate;
                return wall(*a.dueDate) < wall(*b.dueDate);
            });
            break;
        case DisplaySortBy::Priority:
            by([](const TaskEntry& a, const TaskEntry& b) { return a.priority < b.priority; });
            break;
        case DisplaySortBy::CreatedAt:
            by([](const TaskEntry& a, const TaskEntry& b) { return wall(a.createdAt) > wall(b.createdAt); });
            break;
        case DisplaySortBy::Smart:
            return applyDisplaySort(tasks, options, kToday);
        }
        return tasks;
    }

    static QString dueTitle(const TaskEntry& task)
    {
        if (!task.dueDate)
            return "Без срока";
        const qint64 days = kToday.daysTo(task.dueDate->date());
        if (days < 0)
            return "Просрочено";
        if (days <= 1)
            return days == 0 ? "Сегодня" : "Завтра";
        const QDate day = task.dueDate->date();
        const QString text = QLocale(QLocale::Russian, QLocale::Russia)
                                 .toString(day, day.year() == kToday.year() ? "ddd, d MMMM" : "ddd, d MMMM yyyy");
        return text.left(1).toUpper() + text.mid(1);
    }

    // Groups in the order `before` gives their first tasks' keys, or as they first appear.
    template<typename Key>
    static QList<GroupedTasks> groupByKey(const QList<TaskEntry>& tasks,
                                          const std::function<std::vector<std::pair<Key, QString>>(const TaskEntry&)>& keysOf,
                                          bool byKey)
    {
        std::vector<std::pair<Key, GroupedTasks>> groups;
        for (const TaskEntry& task : tasks) {
            for (const auto& [key, title] : keysOf(task)) {
                auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
                if (group == groups.end())
                    group = groups.insert(groups.end(), {key, GroupedTasks{title, {}}});
                group->second.tasks << task;
            }
        }
        if (byKey)
            std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QList<GroupedTasks> result;
        for (const auto& group : groups)
            result << group.second;
        return result;
    }

    QList<GroupedTasks> group(const QList<TaskEntry>& tasks, DisplayGroupBy groupBy) const
    {
        using Keys = std::vector<std::pair<std::tuple<int, qint64, QString, QString>, QString>>;
        std::function<Keys(const TaskEntry&)> keysOf;
        bool byKey = true;
        switch (groupBy) {
        case DisplayGroupBy::None:
            return {GroupedTasks{QString(), tasks}};
        case DisplayGroupBy::Label:
            keysOf = [this](const TaskEntry& task) {
                Keys keys;
                for (const QString& name : m_labels.value(task.id))
                    keys.push_back({{0, 0, name.toLower(), name}, name});
                if (keys.empty())
                    keys.push_back({{1, 0, {}, {}}, "Без метки"});
                return keys;
            };
            break;
        case DisplayGroupBy::DueDate:
            keysOf = [](const TaskEntry& task) {
                const qint64 days = task.dueDate ? std::max<qint64>(-1, kToday.daysTo(task.dueDate->date())) : 1 << 20;
                return Keys{{{0, days, {}, {}}, dueTitle(task)}};
            };
            break;
        case DisplayGroupBy::Priority:
            keysOf = [](const TaskEntry& task) { return Keys{{{0, task.priority, {}, {}}, QStringLiteral("P%1").arg(task.priority)}}; };
            break;
        case DisplayGroupBy::Project:
            byKey = false;
            keysOf = [this](const TaskEntry& task) {
                const QString title = m_naming(task.projectId);
                return Keys{{{0, 0, title, {}}, title}};
            };
            break;
        }
        return groupByKey(tasks, keysOf, byKey);
    }

    const TaskLabelNames& m_labels;
    const ProjectNaming& m_naming;
};

// Every sort × grouping × completed choice over a list long enough that the label
// groups are planned beside the sort, with Russian titles (ё and Ё, capitals), equal
// titles, empty ones, tasks without labels and with many, labels that differ only in
// case, and two projects of one name: the pipeline's groups equal the plain way's,
// built cold, with the thread's shared cache warm, and with a screen's own cache
// over two builds.
TEST(DisplayPipeline, EveryCombinationEqualsThePlainWay)
{
    const QStringList titles{"Ёлка", "ёлка", "Елка", "елка", "", "Яблоко", "яблоко", "apple", "Apple", "Позвонить маме",
                             "позвонить маме", "Ёж", "Жёлудь", "жёлудь", "Zebra", "Ё", "е", "Щука", "щука", "1 задача"};
    const QStringList names{"дом", "Дом", "ёлки", "Ёлки", "работа", "срочно", "Здоровье", "звонки", "учёба", "Дача"};
    QRandomGenerator random(66);
    QList<TaskEntry> tasks;
    TaskLabelNames labels;
    for (int i = 0; i < 2600; ++i) {
        const QString id = QStringLiteral("t%1").arg(i);
        tasks << makeTask(id, [&](TaskEntry& t) {
            t.title = titles.at(random.bounded(titles.size()));
            t.priority = 1 + random.bounded(4);
            t.sortOrder = random.bounded(400);
            t.isCompleted = random.bounded(4) == 0;
            t.createdAt = at(kToday.addDays(-random.bounded(400)), random.bounded(24), random.bounded(60));
            if (random.bounded(3) != 0)
                t.dueDate = at(kToday.addDays(random.bounded(-40, 100)), random.bounded(2) * (8 + random.bounded(12)));
            if (random.bounded(8) == 0)
                t.deadline = at(kToday.addDays(random.bounded(-5, 20)));
            if (random.bounded(10) != 0)
                t.projectId = QStringLiteral("p%1").arg(random.bounded(5));
        });
        // None for about half, up to all ten names for a few.
        QStringList own = names;
        std::shuffle(own.begin(), own.end(), std::mt19937(random.generate()));
        const int count = random.bounded(2) == 0 ? 0 : (random.bounded(20) == 0 ? names.size() : 1 + random.bounded(3));
        if (count > 0)
            labels.insert(id, own.mid(0, count));
    }
    const ProjectNaming naming = [](const std::optional<QString>& id) -> QString {
        if (!id)
            return "Входящие";
        return QStringLiteral("Проект ") + (*id == "p4" ? QStringLiteral("p3") : *id);
    };
    const PlainDisplayPipeline plain(labels, naming);
    const QList<DisplaySortBy> sorts{DisplaySortBy::Manual, DisplaySortBy::Smart,    DisplaySortBy::Name,
                                     DisplaySortBy::DueDate, DisplaySortBy::Priority, DisplaySortBy::CreatedAt};
    const QList<DisplayGroupBy> groups{DisplayGroupBy::None, DisplayGroupBy::Label, DisplayGroupBy::DueDate,
                                       DisplayGroupBy::Priority, DisplayGroupBy::Project};
    for (const DisplaySortBy sort : sorts) {
        for (const DisplayGroupBy group : groups) {
            for (const bool showCompleted : {false, true}) {
                SCOPED_TRACE(displayChoiceName(sort).toStdString() + " / " + displayChoiceName(group).toStdString()
                             + (showCompleted ? " / completed shown" : ""));
                DisplayOptions options;
                options.sortBy = sort;
                options.groupBy = group;
                options.showCompleted = showCompleted;
                const QList<GroupedTasks> expected = plain.run(tasks, options);
                QList<GroupedTasks> cold;
                std::thread([&] { cold = applyDisplayPipeline(tasks, options, labels, naming, kToday); }).join();
                EXPECT_EQ(cold, expected) << "cold";
                EXPECT_EQ(applyDisplayPipeline(tasks, options, labels, naming, kToday), expected) << "shared cache";
                DisplayPipelineCache own;
                for (int build = 0; build < 2; ++build) {
                    EXPECT_EQ(tasksOfGroups(tasks, applyDisplayPipelinePositions(tasks, options, labels, naming, kToday,
                                                                                 false, &own)),
                              expected)
                        << "own cache, build " << build;
                }
            }
        }
    }
}

} // namespace
