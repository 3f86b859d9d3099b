#include "database/daos/project_dao.h"
#include "features/browse/presentation/browse_screen.h"
#include "features/shell/application/shell_nav_data.h"
#include "support/database_fixture.h"

#include <QCoreApplication>

namespace korvane {
namespace {

TEST(BrowseScreenHeaderTest, InitialAndNameFromTheEmail)
{
    const struct
    {
        std::optional<QString> email;
        const char* initial;
        const char* name;
    } cases[] = {
        {std::nullopt, "?", "Гость"},
        {QStringLiteral("   "), "?", "Гость"},
        {QStringLiteral(" anna.k@example.ru "), "A", "anna.k"},
        {QStringLiteral("@example.ru"), "@", "Гость"},
        {QStringLiteral("ёлка@пример.рф"), "Ё", "ёлка"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initial);
        EXPECT_EQ(BrowseScreen::initialOf(c.email), QString::fromUtf8(c.initial));
        EXPECT_EQ(BrowseScreen::nameOf(c.email), QString::fromUtf8(c.name));
    }
}

class BrowseScreenTest : public test::DatabaseFixture
{
};

TEST_F(BrowseScreenTest, GroupsAndCounts)
{
    ShellNavData data(db(), QStringLiteral("u1"), QDateTime::currentDateTime());
    auto screen = std::make_unique<BrowseScreen>(data, ShellActions{}, BrowseScreen::Sources{});
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("browseSection:Избранное")), nullptr);
    EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("browseNoProjects")), nullptr);
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("browseTile:Упоминания"))->accessibleName(),
              QStringLiteral("Упоминания"));

    screen->toggleProjects();
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("browseNoProjects")), nullptr);
    EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("browseNewProject")), nullptr);

    db().projectDao().createProjectWithOptions(QStringLiteral("Дом"), QStringLiteral("#F0635E"), true, false);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("browseSection:Избранное")), nullptr);
}

} // namespace
} // namespace korvane
