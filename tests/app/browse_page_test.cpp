/*
 * Opens the application window at phone size on the browse route, over a test database, and checks
 * what is drawn there and where it lies. The fixture prepares the provider scope, the sample rows,
 * the signed-in user and the route before the test body runs. Content may still arrive after that,
 * so the test polls for widgets by object name. Profile edits go through the database the app was
 * given, and the header is expected to follow them without being touched directly.
 */
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "app/shell_sample_data.h"
#include "database/daos/profile_dao.h"
#include "features/auth/application/account_actions_provider.h"
#include "features/auth/presentation/fake_account_actions.h"
#include "features/navigation/application/app_router.h"
#include "database/database_providers.h"
#include "support/database_fixture.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace korvane {
namespace {

// The real window at phone size on the browse page of the sample workspace.
class BrowsePageTest : public test::DatabaseFixture
{
protected:
    // Both overrides are in the scope before the app is built from it, so nothing can be created
    // from the default providers first.
    BrowsePageTest()
    {
        scope.overrideWithValue(databaseProvider, &db());
        scope.overrideWithValue(accountActionsProvider, std::static_pointer_cast<AccountActions>(actions));
        insertShellSampleData(db(), QStringLiteral("u1"), QDateTime::currentDateTime());
        KorvaneAppOptions options;
        options.runSideJobs = false;
        app = std::make_unique<KorvaneApp>(scope, auth, nullptr, options);
        app->window().resize(390, 844);
        // The id is the one the sample rows were inserted under and the one whose profile the test
        // edits.
        auth.setUser(SignedInUser{QStringLiteral("u1"), QStringLiteral("anna.petrova@example.ru")});
        app->startNavigationData();
        app->window().show();
        app->router().go(QStringLiteral("/browse"));
        QCoreApplication::processEvents();
    }

    QWidget* find(const QString& name) const { return app->window().findChild<QWidget*>(name); }

    // A missing header reads as an empty name, so a polling caller keeps waiting instead of
    // dereferencing null.
    QString headerName() const
    {
        QWidget* header = find(QStringLiteral("browseHeader"));
        return header ? header->accessibleName() : QString();
    }

    std::shared_ptr<test::FakeAccountActions> actions = std::make_shared<test::FakeAccountActions>();
    ProviderScope scope;
    FixedAuthGateway auth;
    // Declared last and so destroyed first, while the scope and the gateway it was built with
    // still exist.
    std::unique_ptr<KorvaneApp> app;
};

TEST_F(BrowsePageTest, ProjectsWearTheirColourDotTheHeaderFollowsTheNameAndRowsScrollClearOfTheAddButton)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("browseTile:Дом")) != nullptr; }, 20000));

    // A filled dot: the middle of the icon is the project's colour, as in the sidebar.
    QWidget* home = find(QStringLiteral("browseTile:Дом"));
    // The grabbed image is in device pixels, so logical positions are scaled: at a ratio of 2, x =
    // 25 reads pixel column 50.
    const QImage tile = home->grab().toImage();
    const qreal ratio = tile.devicePixelRatio();
    EXPECT_EQ(QColor(tile.pixel(int(25 * ratio), int(home->height() / 2 * ratio))).name(), QStringLiteral("#f0635e"));

    // Name from the e-mail, then the display name as soon as the profile gets one, and back.
    EXPECT_EQ(headerName(), QStringLiteral("anna.petrova"));
    // The blank name runs second, so it must replace a name already shown: two spaces count as no
    // display name.
    const struct
    {
        const char* displayName;
        const char* shown;
    } names[] = {{"Анна Петрова", "Анна Петрова"}, {"  ", "anna.petrova"}};
    for (const auto& c : names) {
        SCOPED_TRACE(c.displayName);
        ProfileFields fields;
        fields.displayName = QString::fromUtf8(c.displayName);
        db().profileDao().upsertProfile(QStringLiteral("u1"), fields);
        EXPECT_TRUE(QTest::qWaitFor([&] { return headerName() == QString::fromUtf8(c.shown); }, 20000)) << headerName().toStdString();
    }

    // Scrolled to the end, the last row and every project's menu button sit above the add button.
    auto* scroll = find(QStringLiteral("browseScreen"))->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    QWidget* fab = find(QStringLiteral("shellFab"));
    ASSERT_NE(fab, nullptr);
    ASSERT_TRUE(fab->isVisible());
    const QRect fabRect(fab->mapTo(&app->window(), QPoint(0, 0)), fab->size());
    QWidget* last = find(QStringLiteral("browseTile:Настройки"));
    // The point at the tile's full height lies just below its last pixel row, so equality means
    // touching without overlap.
    EXPECT_LE(last->mapTo(&app->window(), QPoint(0, last->height())).y(), fabRect.top());
    for (QWidget* button : scroll->findChildren<QWidget*>()) {
        if (!button->isVisible() || QString::fromLatin1(button->metaObject()->className()) != QStringLiteral("korvane::ProjectMenuButton"))
            continue;
        const QRect at(button->mapTo(&app->window(), QPoint(0, 0)), button->size());
        EXPECT_FALSE(at.intersects(fabRect)) << button->objectName().toStdString();
    }
}

} // namespace
} // namespace korvane
