/*
 * Pins down the display options as a plain value, with no database or provider. Options go to JSON
 * text and back, and damaged text still yields usable options. The other tests cover which
 * settings count as filtering or as leaving the manual list, and how a stored label is matched to
 * the labels that exist.
 */
#include "features/display/domain/display_options.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

TEST(DisplayOptions, WritesEveryKeyInOrder)
{
    DisplayOptions options;
    options.showCompleted = true;
    // The whole string is compared, so key order counts as well as values, and an unset label is
    // written as null, not left out.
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
    // The callback sets the six fields other than showCompleted, so the round trip covers all
    // seven, including a Cyrillic label.
    EXPECT_EQ(DisplayOptions::fromJson(options.toJson()), options);
}

TEST(DisplayOptions, ReadsWhatItCanAndDefaultsTheRest)
{
    DisplayOptions shownWeek;
    shownWeek.dueFilter = DisplayDueFilter::Week;
    shownWeek.showCompleted = true;
    // A value of the wrong JSON type costs the whole object: with showCompleted "yes" or
    // labelFilter 5, the valid "week" is lost too. An unknown word costs only its own field:
    // "Smart" leaves sortBy at its default while "week" and true are kept.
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
    // A label that is set but empty counts as no filter, just like an unset one.
    options.labelFilter = QString();
    EXPECT_FALSE(options.hasActiveFilters());
    // Only spaces filter nothing, so they are no active filter either.
    options.labelFilter = QStringLiteral("  ");
    EXPECT_FALSE(options.hasActiveFilters());
    EXPECT_TRUE(options.isPlainManualList());
    options.labelFilter = QStringLiteral("Дом");
    EXPECT_TRUE(options.hasActiveFilters());
    EXPECT_FALSE(options.isPlainManualList());
    DisplayOptions grouped;
    // Grouping hides no task, so it is no filter, yet it alone ends the plain manual list.
    grouped.groupBy = DisplayGroupBy::Label;
    EXPECT_FALSE(grouped.hasActiveFilters());
    EXPECT_FALSE(grouped.isPlainManualList());
}

TEST(DisplayOptions, LabelChoiceShowsOnlyExistingNames)
{
    const QStringList labels{QStringLiteral("Дом"), QStringLiteral("Работа")};
    // A stored name is matched without its outer spaces and shown in the list's spelling. One that
    // matches nothing, like "Дача", falls back to kAnyLabel, while kNoLabel is kept although the
    // list doesn't hold it.
    const struct
    {
        std::optional<QString> stored;
        QString shown;
    } cases[] = {
        {std::nullopt, DisplayOptions::kAnyLabel},
        {QString(), DisplayOptions::kAnyLabel},
        {QStringLiteral("   "), DisplayOptions::kAnyLabel},
        {DisplayOptions::kNoLabel, DisplayOptions::kNoLabel},
        {QStringLiteral("Дом"), QStringLiteral("Дом")},
        // The list filters case-blind, so the panel shows the label it filters by.
        {QStringLiteral("дом"), QStringLiteral("Дом")},
        {QStringLiteral(" РАБОТА "), QStringLiteral("Работа")},
        {QStringLiteral("Дача"), DisplayOptions::kAnyLabel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(normalizeLabelFilter(c.stored, labels), c.shown);
    }
    // Two labels that differ only in case: the exact spelling is the one chosen,
    // whichever comes first in the list.
    const QStringList twins{QStringLiteral("Дом"), QStringLiteral("дом")};
    EXPECT_EQ(normalizeLabelFilter(QStringLiteral("дом"), twins), QStringLiteral("дом"));
    EXPECT_EQ(normalizeLabelFilter(QStringLiteral("Дом"), twins), QStringLiteral("Дом"));
    // Neither twin is spelled this way, so the first case-blind match in the list is taken.
    EXPECT_EQ(normalizeLabelFilter(QStringLiteral("ДОМ"), twins), QStringLiteral("Дом"));
    // A colon inside the scope goes into the key unchanged.
    EXPECT_EQ(displayKeyFor(QStringLiteral("project:42")), QStringLiteral("display_options:project:42"));
}

} // namespace
