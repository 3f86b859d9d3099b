/*
 * Checks the saved-filter DAO: appending, trimming and refusing texts, renaming, reordering as one
 * unit, and listing. The fixture signs in a user for each test, and its helper inserts rows with
 * chosen positions and stamps directly, so the DAO's own changes stand out against the old
 * kLongAgo stamp. Results are read per row, through the full list, or through a watch after
 * drainEvents.
 */
#include "database/daos/filter_dao.h"
#include "database/schema/invalid_data_error.h"
#include "database/sqlite/database_error.h"
#include "shared/backend/current_user.h"
#include "shared/util/user_facing_error.h"
#include "support/database_fixture.h"
#include "support/test_values.h"

namespace korvane {
namespace {

using test::kLongAgo;

// Both texts are compared exactly with the thrown message, so a change of wording in the DAO has
// to be made here too.
const QString kBlankName = QStringLiteral("Введите название фильтра");
const QString kBlankQuery = QStringLiteral("Запрос фильтра пуст");

class FilterDaoTest : public test::DatabaseFixture
{
protected:
    void SetUp() override { setCurrentUserId(QStringLiteral("me")); }
    void TearDown() override { setCurrentUserId(std::nullopt); }

    FilterDao& dao() { return db().filterDao(); }

    // The id is not chosen here but looked up by name after the insert, so names must be unique
    // within a test. A deleted row gets deletedAt equal to updatedAt.
    QString addRow(const QString& name, qint64 sortOrder, bool deleted = false, const QDateTime& updatedAt = kLongAgo)
    {
        FiltersCompanion row = FiltersCompanion::insert(name, QStringLiteral("сегодня"));
        row.sortOrder = sortOrder;
        row.updatedAt = updatedAt;
        if (deleted)
            row.deletedAt = updatedAt;
        db().insert(db().filters(), row);
        return db().selectOne(db().filters(), QStringLiteral("WHERE name = ?1"), {name})->id;
    }

    // Returns deleted rows too; value() throws if the id is unknown.
    FilterEntry stored(const QString& id)
    {
        return db().selectOne(db().filters(), QStringLiteral("WHERE id = ?1"), {id}).value();
    }

    static QStringList names(const QList<FilterEntry>& filters)
    {
        QStringList result;
        for (const FilterEntry& filter : filters)
            result << filter.name;
        return result;
    }
};

// The new position is the highest live order plus one. Orders 0, 1 and 5 give 6, with or without a
// deleted filter at 9. Negative orders are not raised to zero: -4 gives -3. With no live filter
// the position is 0.
TEST_F(FilterDaoTest, NewFilterGoesAfterTheLastLiveOne)
{
    struct Case
    {
        const char* name;
        QList<qint64> liveOrders;
        QList<qint64> deletedOrders;
        qint64 expected;
    };
    const QList<Case> cases{
        {"the first filter", {}, {}, 0},
        {"after a gap", {0, 1, 5}, {}, 6},
        {"a deleted filter further down does not count", {0, 1, 5}, {9}, 6},
        {"only deleted filters", {}, {3}, 0},
        {"negative orders", {-4}, {}, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the filter created by the previous case, which would otherwise push the
        // next position up.
        db().deleteWhere(db().filters(), {});
        // Shared by both loops, so each helper row gets a name of its own.
        int n = 0;
        for (qint64 order : c.liveOrders)
            addRow(QStringLiteral("live %1").arg(n++), order);
        for (qint64 order : c.deletedOrders)
            addRow(QStringLiteral("deleted %1").arg(n++), order, true);

        const QString id = dao().createFilter(QStringLiteral("Новый"), QStringLiteral("p1"));
        EXPECT_EQ(stored(id).sortOrder, c.expected);
    }
}

// When both texts are blank, the name's message wins, as the second case shows. That case also
// proves that a tab, a no-break space and an em space count as blank.
TEST_F(FilterDaoTest, BlankNameOrQueryIsRefusedNameFirst)
{
    struct Case
    {
        QString name;
        QString query;
        QString message;
    };
    const QList<Case> cases{
        {QStringLiteral("   "), QStringLiteral("сегодня"), kBlankName},
        {QStringLiteral("\t\u00A0\u2003"), QStringLiteral(""), kBlankName},
        {QStringLiteral("Работа"), QStringLiteral("   "), kBlankQuery},
        {QStringLiteral("Работа"), QStringLiteral(""), kBlankQuery},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " / " + c.query.toStdString());
        try {
            dao().createFilter(c.name, c.query);
            ADD_FAILURE() << "no refusal";
        } catch (const UserFacingError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
    // A refused filter must leave nothing behind, not even a deleted row; this select has no
    // condition.
    EXPECT_TRUE(db().select(db().filters()).isEmpty());
}

// Only the ends are trimmed; the spaces around & in the query remain. Both timestamps come from
// one instant.
TEST_F(FilterDaoTest, CreateStoresTrimmedTextsWithTheSignedInUser)
{
    const QString id = dao().createFilter(QStringLiteral("  Работа\u2003"), QStringLiteral("\n#Работа & сегодня  "));
    const FilterEntry filter = stored(id);
    EXPECT_EQ(filter.name, QStringLiteral("Работа"));
    EXPECT_EQ(filter.query, QStringLiteral("#Работа & сегодня"));
    EXPECT_EQ(filter.userId, QStringLiteral("me"));
    EXPECT_EQ(filter.createdAt, filter.updatedAt);
    EXPECT_FALSE(filter.deletedAt);

    setCurrentUserId(std::nullopt);
    EXPECT_EQ(stored(dao().createFilter(QStringLiteral("Без пользователя"), QStringLiteral("p1"))).userId, std::nullopt);
}

// Both limits are inclusive: a name of 80 and a query of 500 characters pass together, while 81 or
// 501 is refused. The final count of one is the accepted filter.
TEST_F(FilterDaoTest, TextsOverTheTableLimitsAreRefused)
{
    EXPECT_NO_THROW(dao().createFilter(QString(80, QLatin1Char('n')), QString(500, QLatin1Char('q'))));
    EXPECT_THROW(dao().createFilter(QString(81, QLatin1Char('n')), QStringLiteral("p1")), InvalidDataError);
    EXPECT_THROW(dao().createFilter(QStringLiteral("Имя"), QString(501, QLatin1Char('q'))), InvalidDataError);
    EXPECT_EQ(db().select(db().filters()).size(), 1);
}

TEST_F(FilterDaoTest, RenameTrimsAndRefusesBlank)
{
    const QString id = addRow(QStringLiteral("Старое"), 0);

    dao().renameFilter(id, QStringLiteral("  Новое "));
    EXPECT_EQ(stored(id).name, QStringLiteral("Новое"));
    EXPECT_GT(stored(id).updatedAt, kLongAgo);

    try {
        dao().renameFilter(id, QStringLiteral(" \t "));
        ADD_FAILURE() << "no refusal";
    } catch (const UserFacingError& error) {
        EXPECT_EQ(error.message(), kBlankName);
    }
    // The refused rename must leave the earlier name in place.
    EXPECT_EQ(stored(id).name, QStringLiteral("Новое"));
    // An unknown id is ignored; an exception here would fail the test.
    dao().renameFilter(QStringLiteral("missing"), QStringLiteral("Имя"));
}

// A row's new order is its index in the given list. The unknown id still uses up index 1, so c
// gets 0, a gets 2 and b gets 3. D is not listed and keeps both its order and its stamp.
TEST_F(FilterDaoTest, ReorderNumbersTheListedRowsWithOneInstant)
{
    const QString a = addRow(QStringLiteral("A"), 0);
    const QString b = addRow(QStringLiteral("B"), 1);
    const QString c = addRow(QStringLiteral("C"), 2);
    const QString untouched = addRow(QStringLiteral("D"), 7);

    dao().reorderFilters({c, QStringLiteral("missing"), a, b});

    EXPECT_EQ(stored(c).sortOrder, 0);
    EXPECT_EQ(stored(a).sortOrder, 2);
    EXPECT_EQ(stored(b).sortOrder, 3);
    EXPECT_EQ(stored(untouched).sortOrder, 7);
    EXPECT_EQ(stored(untouched).updatedAt, kLongAgo);
    EXPECT_GT(stored(c).updatedAt, kLongAgo);
    // One instant serves the whole reorder, so the moved rows carry equal stamps.
    EXPECT_EQ(stored(a).updatedAt, stored(c).updatedAt);
    EXPECT_EQ(stored(b).updatedAt, stored(c).updatedAt);
    EXPECT_EQ(names(dao().getAll()), (QStringList{QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D")}));
}

TEST_F(FilterDaoTest, FailedReorderKeepsTheOldOrder)
{
    const QString a = addRow(QStringLiteral("A"), 0);
    const QString b = addRow(QStringLiteral("B"), 1);
    // SQLite accepts INSTEAD OF triggers only on views, so filters is a view here. The trigger
    // fires for row a alone, which lets the update of b succeed first.
    db().customStatement(QStringLiteral("CREATE TEMP TRIGGER refuse_a INSTEAD OF UPDATE ON filters WHEN NEW.id = '%1' "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                             .arg(a));

    // B is renumbered first; A's refusal must take B's new place back too.
    EXPECT_THROW(dao().reorderFilters({b, a}), DatabaseError);

    EXPECT_EQ(stored(a).sortOrder, 0);
    // b would be at 0 if the reorder were not undone as a whole.
    EXPECT_EQ(stored(b).sortOrder, 1);
}

// Older and Newer share order 0, so the later updatedAt puts Newer first; Second follows with
// order 1. The row named Deleted is live at first, which is why the watch starts with four.
TEST_F(FilterDaoTest, ListIsBySortOrderThenLatestUpdateAndLeavesDeletedOut)
{
    addRow(QStringLiteral("Older"), 0, false, kLongAgo);
    addRow(QStringLiteral("Newer"), 0, false, kLongAgo.addSecs(60));
    addRow(QStringLiteral("Second"), 1);
    const QString deleted = addRow(QStringLiteral("Deleted"), 2);

    const auto all = dao().watchAll();
    test::drainEvents();
    ASSERT_TRUE(all->value().hasData());
    EXPECT_EQ(all->value().value().size(), 4);

    dao().deleteFilter(deleted);
    test::drainEvents();
    const QStringList expected{QStringLiteral("Newer"), QStringLiteral("Older"), QStringLiteral("Second")};
    EXPECT_EQ(names(all->value().value()), expected);
    EXPECT_EQ(names(dao().getAll()), expected);

    // Deletion keeps the row and stamps deletedAt and updatedAt with the same instant.
    const FilterEntry row = stored(deleted);
    ASSERT_TRUE(row.deletedAt);
    EXPECT_EQ(row.deletedAt, row.updatedAt);
    dao().deleteFilter(QStringLiteral("missing"));
}

} // namespace
} // namespace korvane
