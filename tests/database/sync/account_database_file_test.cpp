/*
 * Checks that an account's database path lies in its own folder under accounts, beside the base
 * file, and that ids with dots, slashes, spaces or no characters stay inside it.
 */
#include "database/sync/account_database_file.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(AccountDatabaseFileTest, EachAccountGetsItsOwnFileAndNoIdCanLeaveTheFolder)
{
    const QString base = QStringLiteral("/data/korvane/dunmarsh.sqlite");
    EXPECT_EQ(accountDatabaseFile(base, QStringLiteral("0b1c-77aa")), QStringLiteral("/data/korvane/accounts/0b1c-77aa/dunmarsh.sqlite"));
    EXPECT_NE(accountDatabaseFile(base, QStringLiteral("a")), accountDatabaseFile(base, QStringLiteral("b")));
    for (const char* hostile : {"../../etc", "a/b", "", "x y"}) {
        SCOPED_TRACE(hostile);
        const QString file = accountDatabaseFile(base, QString::fromUtf8(hostile));
        EXPECT_TRUE(file.startsWith(QStringLiteral("/data/korvane/accounts/")));
        EXPECT_FALSE(file.contains(QStringLiteral("..")));
        // The slashes stand before data, korvane, accounts, the account's folder and the file
        // name; a sixth would mean the id added a level.
        EXPECT_EQ(file.count(QLatin1Char('/')), 5);
    }
}

} // namespace
} // namespace korvane
