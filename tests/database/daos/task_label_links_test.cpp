// A task's labels with their link counts, one held in place and several in an array:
// adding and taking links away in any order leaves the labels in the order they were
// first linked with the right counts, across the step between one and several; copies
// and moves keep their own labels.
#include "database/daos/task_label_links.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace korvane::test {
namespace {

const QString kHome = QStringLiteral("home");
const QString kWork = QStringLiteral("work");
const QString kErrands = QStringLiteral("errands");

using Counts = std::vector<std::pair<QString, int>>;

Counts countsOf(const TaskLabelLinks& links)
{
    Counts counts;
    for (const auto& [labelId, count] : links)
        counts.emplace_back(*labelId, count);
    return counts;
}

struct Step
{
    bool add;
    const QString* label;
};

TEST(TaskLabelLinksTest, LinksAddedAndTakenAwayLeaveEachLabelWithItsCount)
{
    const struct
    {
        const char* name;
        std::vector<Step> steps;
        Counts expected;
    } cases[] = {
        {"none", {}, {}},
        {"one link", {{true, &kHome}}, {{kHome, 1}}},
        {"the same label twice", {{true, &kHome}, {true, &kHome}}, {{kHome, 2}}},
        {"three labels in the order linked", {{true, &kWork}, {true, &kHome}, {true, &kErrands}}, {{kWork, 1}, {kHome, 1}, {kErrands, 1}}},
        {"a second link to the first of several", {{true, &kWork}, {true, &kHome}, {true, &kWork}}, {{kWork, 2}, {kHome, 1}}},
        {"the last link taken away", {{true, &kHome}, {false, &kHome}}, {}},
        {"one of two links taken away", {{true, &kHome}, {true, &kHome}, {false, &kHome}}, {{kHome, 1}}},
        {"back from two labels to one", {{true, &kWork}, {true, &kHome}, {false, &kWork}}, {{kHome, 1}}},
        {"the middle of three taken away", {{true, &kWork}, {true, &kHome}, {true, &kErrands}, {false, &kHome}}, {{kWork, 1}, {kErrands, 1}}},
        {"a label never linked taken away", {{true, &kWork}, {false, &kHome}}, {{kWork, 1}}},
        {"emptied, then linked again", {{true, &kWork}, {true, &kHome}, {false, &kWork}, {false, &kHome}, {true, &kErrands}}, {{kErrands, 1}}},
    };
    for (const auto& [name, steps, expected] : cases) {
        TaskLabelLinks links;
        for (const auto& [add, label] : steps) {
            if (add)
                links.add(label);
            else
                links.remove(label);
        }
        EXPECT_EQ(countsOf(links), expected) << name;
        EXPECT_EQ(links.size(), int(expected.size())) << name;
        EXPECT_EQ(links.isEmpty(), expected.empty()) << name;
    }
}

TEST(TaskLabelLinksTest, CopiesAndMovesKeepTheirOwnLabels)
{
    for (const std::vector<const QString*>& labels :
         {std::vector<const QString*>{&kHome}, std::vector<const QString*>{&kHome, &kWork, &kErrands}}) {
        TaskLabelLinks original;
        for (const QString* label : labels)
            original.add(label);
        const Counts before = countsOf(original);

        TaskLabelLinks copy = original;
        original.add(&kWork);
        original.remove(&kHome);
        EXPECT_EQ(countsOf(copy), before);
        EXPECT_NE(copy, original);

        TaskLabelLinks assigned;
        assigned.add(&kErrands);
        assigned.add(&kWork);
        assigned = copy;
        EXPECT_EQ(assigned, copy);

        TaskLabelLinks moved = std::move(copy);
        EXPECT_EQ(countsOf(moved), before);
        copy = moved; // a moved-from value takes a new one
        EXPECT_EQ(countsOf(copy), before);
    }
}

TEST(TaskLabelLinksTest, LabelsCompareByTheirIdsText)
{
    // Rows read apart keep their own copies of a label's id.
    const QString otherHome = QStringLiteral("home");
    TaskLabelLinks a;
    a.add(&kHome);
    a.add(&kWork);
    TaskLabelLinks b;
    b.add(&otherHome);
    b.add(&kWork);
    EXPECT_EQ(a, b);
    b.add(&kWork);
    EXPECT_NE(a, b);
}

} // namespace
} // namespace korvane::test
