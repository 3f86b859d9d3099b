#include "database/daos/task_dao.h"
#include "database/daos/task_row_mirror.h"
#include "features/search/application/search_providers.h"
#include "features/search/application/search_repository.h"
#include "features/tasks/application/indexed_task_list.h"
#include "features/tasks/application/visible_task_index.h"
#include "features/tasks/application/task_list_providers.h"
#include "support/provider_fixture.h"

#include <QTest>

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

// The index keeps a task's lower-cased text while its title and note lower-case to the
// same; every other edit writes it anew: one that changes the case alone, one longer or
// shorter by a letter, titles lower-cased whole (a dotted capital I, a surrogate pair),
// and a note alone.
TEST_F(SearchTest, EachEditOfATitleOrNoteIsSearchedAsItNowReads)
{
    // Held throughout, as the app's window holds it: each edit is followed, not read afresh.
    const auto index = visibleTaskIndexProvider.watch(scope());
    const struct
    {
        const char* name;
        std::optional<QString> title;
        std::optional<QString> note;
        QStringList found;
        QStringList notFound;
    } edits[] = {
        {"renamed", QStringLiteral("Купить кефир"), {}, {"кефир", "купить кефир"}, {"хлеб"}},
        {"the case alone", QStringLiteral("КУПИТЬ КЕФИР"), {}, {"кефир", "купить кефир"}, {}},
        {"another word as long", QStringLiteral("Купить квасу"), {}, {"квасу"}, {"кефир"}},
        {"a letter longer", QStringLiteral("Купить кефира"), {}, {"кефира"}, {"квасу"}},
        {"a letter shorter", QStringLiteral("Купить кефи"), {}, {"кефи"}, {"кефир"}},
        {"a dotted capital I", QStringLiteral("İstanbul кефир"), {}, {"stanbul", "кефир"}, {"купить"}},
        {"another one", QStringLiteral("İzmir кефир"), {}, {"zmir"}, {"stanbul"}},
        {"a surrogate pair", QStringLiteral("😀 Ряженка"), {}, {"ряженка"}, {"кефир"}},
        {"the note alone", {}, QStringLiteral("Заметка про КВАС"), {"ряженка", "квас"}, {}},
        {"the note again", {}, QStringLiteral("заметка про морс"), {"морс"}, {"квас"}},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        TaskDetailsUpdate update;
        update.title = edit.title;
        if (edit.note)
            update.note = *edit.note;
        db().taskDao().updateTaskDetails("milk", update);
        for (const QString& text : edit.found)
            EXPECT_TRUE(search(text, SearchCompletionFilter::All).contains("milk")) << text.toStdString();
        for (const QString& text : edit.notFound)
            EXPECT_FALSE(search(text, SearchCompletionFilter::All).contains("milk")) << text.toStdString();
    }
}

// While the index of a big account loads off the window's thread, the search finds its
// first results in the rows in memory: the first of what the index then finds, as many
// as asked for, with the same case folding (ё and е apart) and conditions.
TEST_F(SearchTest, FirstResultsWhileTheIndexLoadsAreTheFirstOfTheResults)
{
    const QStringList titles{QStringLiteral("Ёлка и МОЛОКО"), QStringLiteral("елка"), QStringLiteral("Задача"),
                             QStringLiteral("Straße milk"), QStringLiteral("Купить молоко")};
    db().transaction([&] {
        for (int i = 0; i < int(VisibleTaskIndex::kRowsLoadedAtOnce) + 300; ++i) {
            addTask(QStringLiteral("m%1").arg(i, 5, 10, QLatin1Char('0')), [&](TasksCompanion& t) {
                t.title = QStringLiteral("%1 %2").arg(titles.at(i % titles.size())).arg(i);
                t.priority = qint64(1 + i % 4);
                if (i % 11 == 0)
                    t.note = QStringLiteral("ЁЖИК и молоко");
                t.isCompleted = i % 7 == 0;
                t.isArchived = i % 97 == 0;
            });
        }
    });
    // The app holds the rows in memory from its start (a write this big may be read
    // again off the window's thread).
    const auto rows = db().taskDao().rowMirror();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        rows->catchUp();
        return !rows->isLoading() && rows->ordered().size() >= size_t(int(VisibleTaskIndex::kRowsLoadedAtOnce) + 300);
    }, 20'000));
    const auto index = visibleTaskIndexProvider.watch(scope());
    // A pool thread done before its result was awaited hands it over at once.
    if (index->isReady())
        GTEST_SKIP() << "the index was ready before the search";

    using S = SearchCompletionFilter;
    const QList<SearchQuery> searches{{QStringLiteral("молоко"), S::Active}, {QStringLiteral("ЁЛКА"), S::All},
                                      {QStringLiteral("елка"), S::All},     {QStringLiteral("ёжик"), S::Completed},
                                      {QStringLiteral("STRAßE"), S::All},   {QStringLiteral("п2 задача 1"), S::Active},
                                      {QStringLiteral("нет такого"), S::All}};
    const qsizetype counts[] = {1, 40, 100'000};
    const auto repository = scope().read(searchRepositoryProvider);
    QList<QList<QStringList>> first;
    for (const SearchQuery& search : searches) {
        first.append(QList<QStringList>());
        for (const qsizetype count : counts)
            first.last().append(idsOf(repository->firstResultsWhileLoading(search, count)));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return index->isReady(); }, 20'000));
    for (qsizetype i = 0; i < searches.size(); ++i) {
        const QStringList all = idsOf(searchResultsProvider.watch(scope(), searches.at(i)));
        for (qsizetype c = 0; c < qsizetype(std::size(counts)); ++c) {
            SCOPED_TRACE(searches.at(i).text.toStdString() + " " + std::to_string(counts[c]));
            EXPECT_EQ(first.at(i).at(c), all.first(std::min(counts[c], all.size())));
        }
    }
    EXPECT_TRUE(repository->firstResultsWhileLoading(searches.first(), 40).isEmpty()) << "the results answer at once";
}

// Many results are found a stretch at a time: the first of them are at hand at once,
// as many as asked for, and are the first of the whole list the build ends with; a
// write while it is under way begins it again over the rows as they are then.
TEST_F(SearchTest, ManyResultsAreFoundAStretchAtATimeTheFirstOfThemAtOnce)
{
    const int tasks = int(IndexedTaskList::kCandidatesTestedAtOnce) + 500;
    QStringList active;
    db().transaction([&] {
        for (int i = 0; i < tasks; ++i) {
            const QString id = QStringLiteral("z%1").arg(i, 5, 10, QLatin1Char('0'));
            if (i % 5 != 0)
                active << id;
            addTask(id, [i](TasksCompanion& t) {
                t.title = QStringLiteral("Заказ %1").arg(i);
                t.sortOrder = i;
                t.isCompleted = i % 5 == 0;
            });
        }
    });
    // The index takes the rows in once they are in memory (a write this big may be read
    // again off the window's thread).
    const auto index = visibleTaskIndexProvider.watch(scope());
    ASSERT_TRUE(QTest::qWaitFor([&] { return index->isReady() && index->ordered().size() >= size_t(tasks); }, 20'000));
    const auto results = std::dynamic_pointer_cast<IndexedTaskList>(
        searchResultsProvider.watch(scope(), {QStringLiteral("заказ"), SearchCompletionFilter::Active}));
    ASSERT_TRUE(results);
    ASSERT_TRUE(results->isBuilding());
    EXPECT_TRUE(results->value().isLoading());
    EXPECT_EQ(idsOf(results->tasksIn(0, 30)), active.first(30));
    EXPECT_EQ(idsOf(results->tasksIn(25, 10)), active.mid(25, 10));
    EXPECT_TRUE(results->isBuilding()) << "the first tasks asked for leave the rest to the stretches";
    ASSERT_TRUE(QTest::qWaitFor([&] { return results->value().hasData(); }, 20'000));
    EXPECT_FALSE(results->isBuilding());
    EXPECT_EQ(idsOf(results->value().value()), active);
    EXPECT_EQ(idsOf(results->tasksIn(active.size() - 3, 10)), active.last(3));

    const auto rebuilt = std::dynamic_pointer_cast<IndexedTaskList>(
        searchResultsProvider.watch(scope(), {QStringLiteral("заказ"), SearchCompletionFilter::All}));
    ASSERT_TRUE(rebuilt->isBuilding());
    EXPECT_EQ(rebuilt->tasksIn(0, 5).size(), 5);
    int begun = 0;
    QObject::connect(rebuilt.get(), &LiveValueBase::changed, [&] { begun += rebuilt->isBuilding() ? 1 : 0; });
    // One task leaves the results, one comes first, one earlier one is renamed in them.
    db().update(db().tasks(), TasksCompanion{.title = QStringLiteral("Счёт")}, QStringLiteral("id = ?1"), {QStringLiteral("z00001")});
    addTask(QStringLiteral("a-new"), [](TasksCompanion& t) {
        t.title = QStringLiteral("Новый заказ");
        t.sortOrder = -1;
    });
    db().update(db().tasks(), TasksCompanion{.title = QStringLiteral("Заказ срочный")}, QStringLiteral("id = ?1"), {QStringLiteral("z00002")});
    // The rows in memory taken up to date before the build's next stretch: the rows it
    // met may be gone, and nothing is found over them.
    db().taskDao().rowMirror()->catchUp();
    EXPECT_EQ(rebuilt->tasksIn(0, 5).size(), 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rebuilt->value().hasData(); }, 20'000));
    EXPECT_GE(begun, 1);
    QStringList all{QStringLiteral("a-new")};
    for (int i = 0; i < tasks; ++i) {
        if (i != 1)
            all << QStringLiteral("z%1").arg(i, 5, 10, QLatin1Char('0'));
    }
    EXPECT_EQ(idsOf(rebuilt->value().value()), all);
    EXPECT_EQ(rebuilt->value().value().at(2).title, QStringLiteral("Заказ срочный"));
}

TEST(SearchQuery, EqualityAndCopy)
{
    const SearchQuery query{"молоко", SearchCompletionFilter::Active};
    EXPECT_EQ(query.copyWith(std::nullopt, SearchCompletionFilter::All), (SearchQuery{"молоко", SearchCompletionFilter::All}));
    EXPECT_NE(query, query.copyWith("молоко "));
    EXPECT_EQ(qHash(query), qHash(SearchQuery{"молоко", SearchCompletionFilter::Active}));
}

} // namespace
