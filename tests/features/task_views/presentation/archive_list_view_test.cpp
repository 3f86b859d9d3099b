/*
 * Applies four row lists in turn to a single ArchiveListView and compares the titles read from its
 * model, and rowCountShown(), with what was given. The view is kept between steps, so each list
 * arrives as a change to the one before it, while QAbstractItemModelTester listens to the model
 * throughout.
 */
#include "features/task_views/presentation/archive_list_view.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace korvane {
namespace {

ArchiveListView::Row archived(const QString& id, const QString& title)
{
    ArchiveListView::Row row;
    row.task.id = id;
    row.task.title = title;
    return row;
}

// The model keeps Qt's model contract through every kind of change the archive makes.
TEST(ArchiveListViewTest, RowsFollowEachChangeWithinTheModelContract)
{
    ArchiveListView view;
    // Fatal stops the run at the first broken model rule instead of only logging it.
    QAbstractItemModelTester tester(view.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto a = archived(QStringLiteral("a"), QStringLiteral("Отчёт"));
    const auto b = archived(QStringLiteral("b"), QStringLiteral("Счета"));
    // Shares the id "b" with the row above, so the second step changes a row's content and not its
    // identity.
    const auto renamed = archived(QStringLiteral("b"), QStringLiteral("Счета за март"));

    const struct {
        const char* step;
        QList<ArchiveListView::Row> rows;
        QStringList titles;
    } steps[] = {
        {"filled", {a, b}, {QStringLiteral("Отчёт"), QStringLiteral("Счета")}},
        {"one row renamed", {a, renamed}, {QStringLiteral("Отчёт"), QStringLiteral("Счета за март")}},
        {"one row restored", {renamed}, {QStringLiteral("Счета за март")}},
        {"emptied", {}, {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        view.setRows(s.rows, false, {});
        QStringList shown;
        for (int row = 0; row < view.model()->rowCount(); ++row)
            shown << view.model()->index(row, 0).data().toString();
        EXPECT_EQ(shown, s.titles);
        EXPECT_EQ(view.rowCountShown(), s.titles.size());
    }
}

} // namespace
} // namespace korvane
