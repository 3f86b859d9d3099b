#include "features/display/domain/display_options.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

TEST(DisplayOptions, WritesEveryKeyInOrder)
{
    DisplayOptions options;
    options.showCompleted = true;
    EXPECT_EQ(options.toJson(), QStringLiteral(R"({"layout":"list","showCompleted":true,"groupBy":"none","sortBy":"manual",)"
                                               R"("dueFilter":"all","priorityFilter":"all","labelFilter":null})"));
    options = options.copyWith([](DisplayOptions& o) {
        o.layout = DisplayLayout::Board;
        o.groupBy = DisplayGroupBy::DueDate;
        o.sortBy = DisplaySortBy::CreatedAt;
        o.dueFilter = DisplayDueFilter::Week;
        o.priorityFilter = DisplayPriorityFilter::P3;
        o.labelFilter = QStringLiteral("дом");
    });
    EXPECT_EQ(DisplayOptions::fromJson(options.toJson()), options);
}

TEST(DisplayOptions, ReadsWhatItCanAndDefaultsTheRest)
{
    DisplayOptions shownWeek;
    shownWeek.dueFilter = DisplayDueFilter::Week;
    shownWeek.showCompleted = true;
    const struct
    {
        const char* stored;
        DisplayOptions expected;
    } cases[] = {
        {R"({"layout":"grid"})", DisplayOptions()},
        {R"({"showCompleted":"yes","dueFilter":"week"})", DisplayOptions()},
        {R"({"labelFilter":5,"dueFilter":"week"})", DisplayOptions()},
        {"oops", DisplayOptions()},
        {"[]", DisplayOptions()},
        {R"({"showCompleted":true,"dueFilter":"week","sortBy":"Smart","labelFilter":null})", shownWeek},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.stored);
        EXPECT_EQ(DisplayOptions::fromJson(QString::fromUtf8(test.stored)), test.expected);
    }
}

TEST(DisplayOptions, ActiveFiltersAndPlainManualList)
{
    DisplayOptions options;
    EXPECT_FALSE(options.hasActiveFilters());
    EXPECT_TRUE(options.isPlainManualList());
    options.labelFilter = QString();
    EXPECT_FALSE(options.hasActiveFilters());
    options.labelFilter = QStringLiteral("  ");
    EXPECT_TRUE(options.hasActiveFilters());
    EXPECT_FALSE(options.isPlainManualList());
    DisplayOptions grouped;
    grouped.groupBy = DisplayGroupBy::Label;
    EXPECT_FALSE(grouped.hasActiveFilters());
    EXPECT_FALSE(grouped.isPlainManualList());
}

TEST(DisplayOptions, LabelChoiceShowsOnlyExistingNames)
{
    const QStringList labels{QStringLiteral("Дом"), QStringLiteral("Работа")};
    EXPECT_EQ(normalizeLabelFilter(std::nullopt, labels), DisplayOptions::kAnyLabel);
    EXPECT_EQ(normalizeLabelFilter(QString(), labels), DisplayOptions::kAnyLabel);
    EXPECT_EQ(normalizeLabelFilter(DisplayOptions::kNoLabel, labels), DisplayOptions::kNoLabel);
    EXPECT_EQ(normalizeLabelFilter(QStringLiteral("Дом"), labels), QStringLiteral("Дом"));
    // Another letter case still filters, but the panel shows no choice for it.
    EXPECT_EQ(normalizeLabelFilter(QStringLiteral("дом"), labels), DisplayOptions::kAnyLabel);
    EXPECT_EQ(displayKeyFor(QStringLiteral("project:42")), QStringLiteral("display_options:project:42"));
}

} // namespace
