/*
 * Opens the settings pages inside the whole window and checks that a choice made there reaches the
 * rest of the application: the accent colour, the sync connection and the shell's shortcuts. A
 * test first calls start(), which builds and shows the app, then go() to reach a page, and finds
 * its controls by type or object name. Effects are read from the router, the settings stored in
 * the database, the task rows or a sync stub that counts calls. The current user and the accent
 * are process-wide, so the fixture clears them at the end.
 */
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/auth/application/current_user.h"
#include "features/auth/application/account_actions_provider.h"
#include "features/auth/presentation/fake_account_actions.h"
#include "features/settings/application/settings_repository.h"
#include "features/settings/presentation/accent_color_setting.h"
#include "features/settings/presentation/binding_recorder_dialog.h"
#include "features/settings/presentation/settings_row.h"
#include "features/settings/presentation/shortcut_bindings_setting.h"
#include "features/navigation/application/app_router.h"
#include "features/shell/application/sync_connection.h"
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_detail_providers.h"
#include "database/database_providers.h"
#include "shared/theme/app_colors.h"
#include "support/database_fixture.h"
#include "support/temp_database.h"

#include <QApplication>
#include <QTest>

namespace korvane {
namespace {

// Stands in for the real connection and only counts calls. The callback passed to connect() is
// dropped, so nothing is ever reported back through it.
class CountingSync : public SyncConnection
{
public:
    void connect(std::function<void(const QString&)>) override { ++connects; }
    void disconnect() override { ++disconnects; }
    int connects = 0;
    int disconnects = 0;
};

// The settings pages inside the whole window, as main() builds it.
class SettingsWiringTest : public test::DatabaseFixture
{
protected:
    SettingsWiringTest()
    {
        scope.overrideWithValue(databaseProvider, &db());
        scope.overrideWithValue(accountActionsProvider, std::static_pointer_cast<AccountActions>(actions));
        setCurrentUserId(QStringLiteral("u1"));
        auth.setUser(SignedInUser{QStringLiteral("u1"), QStringLiteral("anna@example.ru")});
    }
    // The app goes first, so no window is left to react when the user and the accent are reset for
    // the next test.
    ~SettingsWiringTest() override
    {
        app.reset();
        setCurrentUserId(std::nullopt);
        AppColors::setAccentOverride(std::nullopt);
    }

    // The app is built here and not in the constructor, so a test can insert rows first and choose
    // whether side jobs run. A failed assertion leaves only this method; the calling test carries
    // on.
    void start(bool sideJobs)
    {
        KorvaneAppOptions options;
        options.runSideJobs = sideJobs;
        app = std::make_unique<KorvaneApp>(scope, auth, &sync, options);
        app->window().resize(1280, 800);
        app->window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->window()));
        test::drainEvents();
    }

    void go(const QString& location)
    {
        app->router().go(location);
        test::drainEvents();
    }

    // Without a name this gives the first widget of the type, and null if there is none.
    template<typename T>
    T* find(const QString& name = {})
    {
        return app->window().findChild<T*>(name);
    }

    std::shared_ptr<test::FakeAccountActions> actions = std::make_shared<test::FakeAccountActions>();
    ProviderScope scope;
    FixedAuthGateway auth;
    CountingSync sync;
    std::unique_ptr<KorvaneApp> app;
};

TEST_F(SettingsWiringTest, ChoosingAnAccentRestylesTheOpenWindow)
{
    start(false);
    go(QStringLiteral("/settings/appearance"));
    AccentColorSetting* before = find<AccentColorSetting>();
    ASSERT_NE(before, nullptr);
    before->choosePreset(1); // "Синий"
    ASSERT_TRUE(QTest::qWaitFor([] { return AppColors::accent() == QColor(0x4D, 0x8D, 0xFF); }, 20000));
    test::drainEvents();
    // The page is built again in the new colours, on the same location, with "Синий" chosen.
    EXPECT_EQ(app->router().location(), QStringLiteral("/settings/appearance"));
    // The setting is looked up afresh because the earlier pointer belongs to the page as it was
    // before the rebuild.
    AccentColorSetting* after = find<AccentColorSetting>();
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->presetSwatches().at(1)->isSelected());
}

TEST_F(SettingsWiringTest, PausingSyncDisconnectsTheClientAndResumingConnectsIt)
{
    start(true);
    // The app connects once by itself when side jobs run. Waiting for that gives the later counts
    // a known start: pausing brings disconnects to 1, resuming brings connects to 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.connects == 1; }, 20000));
    go(QStringLiteral("/settings/sync"));
    // The sync feature's status view is part of the page the window builds.
    EXPECT_NE(find<QWidget>(QStringLiteral("syncStatusView")), nullptr);
    auto* pause = find<SettingsSwitchRow>(QStringLiteral("syncPauseSwitch"));
    ASSERT_NE(pause, nullptr);
    pause->activate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.disconnects == 1; }, 20000));
    EXPECT_EQ(SettingsRepository(db()).readValue(QStringLiteral("sync_paused")), QStringLiteral("1"));
    EXPECT_TRUE(find<SettingsSwitchRow>(QStringLiteral("syncPauseSwitch"))->isOn());

    find<SettingsSwitchRow>(QStringLiteral("syncPauseSwitch"))->activate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.connects == 2; }, 20000));
}

TEST_F(SettingsWiringTest, ARecordedShortcutWorksInTheShellAtOnce)
{
    db().insert(db().tasks(), TasksCompanion::insert(QStringLiteral("t1"), QStringLiteral("Позвонить маме")));
    start(false);
    go(QStringLiteral("/settings/shortcuts"));
    auto* setting = find<ShortcutBindingsSetting>();
    ASSERT_NE(setting, nullptr);
    setting->rowOf(AppShortcutAction::Priority1)->activate();
    test::drainEvents();
    auto* recorder = find<BindingRecorderDialog>();
    ASSERT_NE(recorder, nullptr);
    QTest::keyClick(recorder, Qt::Key_9, Qt::AltModifier);
    test::drainEvents();
    // The stored form is compared as exact text: Qt::Key_9 has the value 57, and of the modifiers
    // only the one that was held is written.
    ASSERT_EQ(SettingsRepository(db()).readValue(QStringLiteral("shortcut_bindings")),
              QStringLiteral("{\"priority1\":{\"key\":57,\"alt\":true}}"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<BindingRecorderDialog>() == nullptr; }, 20000));

    go(QStringLiteral("/inbox"));
    // The priority key acts on the selected tasks, so the task is selected first; otherwise
    // neither key press would prove anything.
    scope.read(selectedTaskIdsProvider)->toggle(QStringLiteral("t1"));
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &app->window();
        QTest::keyClick(target, key, modifiers);
        test::drainEvents();
    };
    press(Qt::Key_1, Qt::NoModifier); // the old key does nothing now
    // The task was inserted without a priority and has 4, so an unchanged 4 shows that the plain 1
    // key was ignored. Alt+9 then brings it to 1.
    EXPECT_EQ(db().taskDao().findById(QStringLiteral("t1"))->priority, 4);
    press(Qt::Key_9, Qt::AltModifier);
    EXPECT_EQ(db().taskDao().findById(QStringLiteral("t1"))->priority, 1);
}

} // namespace
} // namespace korvane
