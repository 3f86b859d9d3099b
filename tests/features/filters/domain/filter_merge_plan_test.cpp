/*
 * Feeds kept and legacy filters to planFilterMerge and checks both results: the filters to add,
 * which planned flattens to "name=query" in plan order, and the number of legacy rows skipped. One
 * test walks a table of duplicates, name clashes and blanks; the other takes a name and a query
 * that are too long.
 */
#include "features/filters/domain/filter_merge_plan.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

QStringList planned(const FilterMergePlan& plan)
{
    QStringList names;
    for (const PlannedFilter& filter : plan.filters)
        names << filter.name + "=" + filter.query;
    return names;
}

TEST(PlanFilterMerge, SkipsDuplicatesAndNumbersClashes)
{
    const struct
    {
        const char* name;
        QList<ExistingFilter> existing;
        QList<LegacyFilter> legacy;
        QStringList expected;
        int skipped;
    } cases[] = {
        {"same name in other case, query with spaces", {{"Работа", "п1"}}, {{"работа", "  п1 "}}, {}, 1},
        {"same name, new query", {{"X", "q1"}}, {{"X", "q2"}}, {"X (2)=q2"}, 0},
        {"next free counter", {{"X", "q1"}, {"X (2)", "q2"}}, {{"X", "q3"}}, {"X (3)=q3"}, 0},
        {"kept name with a counter is the same family", {{"X (2)", "q"}}, {{"X", "q"}}, {}, 1},
        {"the counter is stripped only from the kept name", {{"X", "q"}}, {{"X (2)", "q"}}, {"X (2)=q"}, 0},
        {"two identical legacy rows", {}, {{"X", "q"}, {"X", "q"}}, {"X=q"}, 1},
        {"queries differing in case", {}, {{"X", "q"}, {"X", "Q"}}, {"X=q", "X (2)=Q"}, 0},
        {"blanks", {}, {{" ", "q"}, {"X", "  "}}, {}, 2},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const FilterMergePlan plan = planFilterMerge(test.existing, test.legacy);
        EXPECT_EQ(planned(plan), test.expected);
        EXPECT_EQ(plan.skipped, test.skipped);
    }
}

TEST(PlanFilterMerge, KeepsTheTableLimits)
{
    const QString longName(100, QChar(u'я'));
    const QString longQuery(501, QLatin1Char('q'));
    // The name cut to 80 letters equals the kept one while the queries differ, so this is a clash:
    // 76 letters plus the four characters of " (2)" make 80 again. The query of 501 characters
    // gets its row skipped.
    const FilterMergePlan plan = planFilterMerge({{longName.left(80), "q1"}}, {{longName, "q2"}, {"Y", longQuery}});
    // Stops here on an empty plan, because first() needs an element.
    ASSERT_EQ(plan.filters.size(), 1);
    // Shortened to fit, with the counter of a clash still inside the limit.
    EXPECT_EQ(plan.filters.first().name, longName.left(76) + " (2)");
    EXPECT_EQ(plan.skipped, 1); // a query cut short would select other tasks
}

} // namespace
