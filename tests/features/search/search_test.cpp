#include "features/search/application/search_providers.h"
#include "features/tasks/application/task_list_providers.h"
#include "support/provider_fixture.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class SearchTest : public ProviderFixture
{
protected:
    SearchTest()
    {
        addProject("p", "Дача");
        const QString home = addLabel("Дом");
        addTask("milk", [](TasksCompanion& t) { t.title = QStringLiteral("Купить МОЛОКО и хлеб"); t.priority = 1; });
        addTask("milk-done", [](TasksCompanion& t) { t.title = QStringLiteral("молоко"); t.priority = 1; t.isCompleted = true; });
        addTask("note", [](TasksCompanion& t) { t.title = QStringLiteral("Позвонить"); t.note = QStringLiteral("спросить про молоко"); t.projectId = QStringLiteral("p"); });
        addTask("bread", [](TasksCompanion& t) { t.title = QStringLiteral("хлеб и молоко"); t.priority = 2; });
        addTask("archived", [](TasksCompanion& t) { t.title = QStringLiteral("молоко старое"); t.isArchived = true; });
        addTask("deleted", [](TasksCompanion& t) { t.title = QStringLiteral("молоко удалённое"); t.deletedAt = QDateTime::currentDateTime(); });
        link("bread", home);
    }

    QStringList search(const QString& text, SearchCompletionFilter segment)
    {
        QStringList ids = idsOf(searchResultsProvider.watch(scope(), {text, segment}));
        ids.sort();
        return ids;
    }
};

TEST_F(SearchTest, MatchesNeedlesAndSegments)
{
    using S = SearchCompletionFilter;
    const struct
    {
        const char* text;
        SearchCompletionFilter segment;
        QStringList expected;
    } cases[] = {
        {"молоко", S::Active, {"bread", "milk", "note"}}, // title in any case, or the note
        {"молоко", S::All, {"bread", "milk", "milk-done", "note"}},
        {"молоко", S::Completed, {"milk-done"}},
        {"п1", S::Active, {"milk"}},
        {"п1", S::All, {"milk", "milk-done"}},
        {"выполнено:да", S::Active, {"milk-done"}}, // the word overrides the segment
        {"молоко и", S::Active, {"milk"}},          // two words only next to each other
        {"и молоко", S::Active, {"bread"}},
        {"молоко хлеб", S::Active, {}},
        {"@дом молоко", S::Active, {"bread"}},
        {"#дача", S::Active, {"note"}},
        {"   ", S::Active, {"bread", "milk", "note"}},
        {"2026-03-01", S::All, {}}, // a date-shaped word is free text
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(search(test.text, test.segment), test.expected);
    }
}

TEST_F(SearchTest, ResultsFollowWrites)
{
    const auto results = searchResultsProvider.watch(scope(), {"кефир", SearchCompletionFilter::Active});
    EXPECT_TRUE(idsOf(results).isEmpty());
    TaskDetailsUpdate rename;
    rename.title = QStringLiteral("Купить кефир");
    db().taskDao().updateTaskDetails("milk", rename);
    EXPECT_EQ(idsOf(results), QStringList({"milk"}));
    db().taskDao().deleteTask("milk");
    EXPECT_TRUE(idsOf(results).isEmpty());
}

TEST(SearchQuery, EqualityAndCopy)
{
    const SearchQuery query{"молоко", SearchCompletionFilter::Active};
    EXPECT_EQ(query.copyWith(std::nullopt, SearchCompletionFilter::All), (SearchQuery{"молоко", SearchCompletionFilter::All}));
    EXPECT_NE(query, query.copyWith("молоко "));
    EXPECT_EQ(qHash(query), qHash(SearchQuery{"молоко", SearchCompletionFilter::Active}));
}

} // namespace
