/*
 * Exercises saved filters through the controller's commands and the list provider, then runs
 * built-in filter queries against tasks in the database. Commands and list share the fixture's
 * scope, so each change has to show up in the next read of the list. The built-in filters are
 * looked up by name and evaluated by the same provider that takes a free query text.
 */
#include "features/filters/application/filter_controller.h"
#include "features/filters/application/filter_providers.h"
#include "features/filters/domain/system_filter.h"
#include "features/tasks/application/task_list_providers.h"
#include "shared/util/user_facing_error.h"
#include "support/provider_fixture.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class SavedFiltersTest : public ProviderFixture
{
protected:
    FilterController& controller() { return *scope().read(filterControllerProvider); }

    QStringList saved()
    {
        QStringList names;
        for (const FilterEntry& filter : valueOf(scope().read(savedFiltersProvider)))
            names << filter.name;
        return names;
    }

    QString query(const QString& name)
    {
        for (const SystemFilter& filter : systemFilters()) {
            if (filter.name == name)
                return filter.query;
        }
        // Throwing makes a misspelt name fail the test at once; an empty query returned instead
        // would be evaluated like any other.
        throw std::runtime_error("no such built-in filter");
    }
};

TEST_F(SavedFiltersTest, CommandsReachTheLiveList)
{
    // Blank means only spaces here, and either field being blank is enough to refuse the filter.
    EXPECT_THROW(controller().create(" ", "п1"), UserFacingError);
    EXPECT_THROW(controller().create("Важное", " "), UserFacingError);
    const QString a = controller().create("Важное", "п1");
    const QString b = controller().create("Важное", "п1"); // names and queries need not be unique
    const QString c = controller().create("Слова", "просто слова");
    EXPECT_EQ(saved(), QStringList({"Важное", "Важное", "Слова"}));
    // The ids are given in their new order. From c, a, b the later rename and removal leave
    // "Слова" and then "Срочное".
    controller().reorder({c, a, b});
    controller().rename(a, "Срочное");
    controller().remove(b);
    EXPECT_EQ(saved(), QStringList({"Слова", "Срочное"}));
}

TEST_F(SavedFiltersTest, BuiltInFiltersSelectTheirTasks)
{
    ASSERT_EQ(systemFilters().size(), 8);
    EXPECT_EQ(systemFilters().first().name, QStringLiteral("Назначено мне"));
    // The five tasks differ in one respect each: two are open, with and without a due date, and
    // the others are completed, archived or deleted and must stay out of every result below.
    addTask("open-dated", [](TasksCompanion& t) { t.dueDate = at(today(), 9); t.priority = 1; });
    addTask("open-undated");
    addTask("done", [](TasksCompanion& t) { t.isCompleted = true; });
    addTask("archived", [](TasksCompanion& t) { t.isArchived = true; });
    addTask("deleted", [](TasksCompanion& t) { t.deletedAt = QDateTime::currentDateTime(); });
    // No task has an assignee, so "Назначено мне" is expected to be empty, while the open task
    // without a date is the only one in "Нет срока выполнения".
    const struct
    {
        const char* filter;
        QStringList expected;
    } cases[] = {
        {"Посмотреть все", {"open-dated", "open-undated"}},
        {"Нет срока выполнения", {"open-undated"}},
        {"Приоритет 1", {"open-dated"}},
        {"Назначено мне", {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.filter);
        EXPECT_EQ(idsOf(filteredTasksProvider.watch(scope(), query(test.filter))), test.expected);
    }
    // Free words in a saved query neither narrow nor widen it.
    EXPECT_EQ(idsOf(filteredTasksProvider.watch(scope(), "просто слова")), QStringList({"open-dated", "open-undated"}));
}

} // namespace
