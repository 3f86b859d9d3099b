#include "database/kept_task_edit_store.h"
#include "support/database_fixture.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

class KeptTaskEditStoreTest : public test::DatabaseFixture
{
};

// A text an editor could not store waits per task until it is let go; a later one
// for the same task is added below the earlier, the same one is not doubled, and a
// long text is kept whole.
TEST_F(KeptTaskEditStoreTest, KeepsEachTasksTextUntilItIsLetGo)
{
    KeptTaskEditStore store(db().connection());
    EXPECT_TRUE(store.all().isEmpty());
    const QString longText(3000, QLatin1Char('x'));
    store.keep(QStringLiteral("a"), QStringLiteral("Отчёт"), QStringLiteral("первый текст"));
    store.keep(QStringLiteral("a"), QStringLiteral("Отчёт"), QStringLiteral("первый текст"));
    store.keep(QStringLiteral("a"), QStringLiteral("Отчёт"), QStringLiteral("второй"));
    store.keep(QStringLiteral("b"), QStringLiteral("Счёт"), longText);
    EXPECT_EQ(store.kept(QStringLiteral("a")),
              (KeptTaskEditStore::Entry{QStringLiteral("a"), QStringLiteral("Отчёт"), QStringLiteral("первый текст\n\nвторой")}));
    EXPECT_EQ(store.kept(QStringLiteral("b"))->text, longText);
    EXPECT_EQ(store.all().size(), 2);
    store.forget(QStringLiteral("a"));
    EXPECT_FALSE(store.kept(QStringLiteral("a")).has_value());
    ASSERT_EQ(store.all().size(), 1);
    EXPECT_EQ(store.all().first().taskId, QStringLiteral("b"));
}

} // namespace
} // namespace korvane
