#include "app/account_session.h"
#include "app/account_workspace.h"
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "app/overlay_app.h"
#include "app/unstored_session_notice.h"
#include "database/device_settings.h"
#include "shared/backend/credential_store_status.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/auth/application/account_actions_provider.h"
#include "features/auth/presentation/fake_account_actions.h"
#include "features/notifications/application/in_memory_notification_service.h"
#include "features/overlay/presentation/overlay_sheet.h"
#include "features/overlay/presentation/overlay_window.h"
#include "features/tasks/presentation/task_detail_dialog.h"
#include "features/tasks/presentation/task_detail_screen.h"
#include "features/quick_add/presentation/quick_add_dialog.h"
#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/settings/application/settings_repository.h"
#include "database/daos/project_dao.h"
#include "features/shell/application/single_instance_guard.h"
#include "shared/backend/auth_session.h"
#include "shared/backend/backend_config.h"
#include "shared/backend/current_user.h"
#include "shared/backend/in_memory_secret_store.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/app_button.h"
#include "support/await_task.h"
#include "support/layout_request_counter.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace korvane {
namespace {

using test::await;

const QString kOverlayUser = QStringLiteral("user-1");

// The overlay as overlayMain() builds it, beside a connection of the main window
// on the same account file, with a credential store holding the main window's session.
class OverlayAppTest : public ::testing::Test
{
protected:
    OverlayAppTest()
    {
        // Earlier tests may have pinned a user; the overlay must find its user in the stored session.
        setCurrentUserId(std::nullopt);
        signedOutFile = QDir(directory.path()).filePath(QStringLiteral("dunmarsh.sqlite"));
    }

    void storeSession()
    {
        AuthSession session;
        session.accessToken = QStringLiteral("access");
        session.refreshToken = QStringLiteral("refresh");
        session.expiresIn = 3600;
        // About to expire: a client allowed to refresh would do so at once.
        session.expiresAt = QDateTime::currentSecsSinceEpoch() + 10;
        session.user.id = kOverlayUser;
        session.user.raw = QJsonObject{{QStringLiteral("id"), kOverlayUser}};
        storedSession = QString::fromUtf8(QJsonDocument(session.toJson()).toJson(QJsonDocument::Compact));
        await(secrets.write(BackendConfig::fromBuildAndEnvironment().sessionStorageKey(), storedSession));
    }

    std::unique_ptr<OverlayApp> startOverlay(const QString& route)
    {
        OverlayApp::Options options;
        options.secrets = &secrets;
        options.signedOutFile = signedOutFile;
        options.channel = {[this] { calls << QStringLiteral("ready"); },
                           [this] { calls << QStringLiteral("close"); },
                           [this](const QString& location) { calls << QStringLiteral("open ") + location; }};
        auto overlay = std::make_unique<OverlayApp>(std::move(options));
        EXPECT_TRUE(overlay->start(route));
        return overlay;
    }

    bool waitForCall(const QString& call) { return QTest::qWaitFor([&] { return calls.contains(call); }, 20000); }

    // The main window's account holds the task "Позвонить маме" (t1), which the
    // overlay opens on its task route.
    std::unique_ptr<OverlayApp> startOnTheTask()
    {
        storeSession();
        {
            AccountSession mainWindow(AccountWorkspace::fileFor(signedOutFile, kOverlayUser));
            mainWindow.database().insert(mainWindow.database().tasks(),
                                         TasksCompanion::insert(QStringLiteral("t1"), QStringLiteral("Позвонить маме")));
        }
        return startOverlay(QStringLiteral("/overlay/task/t1"));
    }

    QTemporaryDir directory;
    QString signedOutFile;
    InMemorySecretStore secrets;
    QString storedSession;
    QStringList calls;
};

TEST_F(OverlayAppTest, EnterAddsTheTaskWhichTheMainWindowsLiveListShowsAtOnce)
{
    storeSession();
    AccountSession mainWindow(AccountWorkspace::fileFor(signedOutFile, kOverlayUser));
    const LiveTaskList mainList = mainWindow.database().taskDao().watchAllOpen();

    auto overlay = startOverlay(QStringLiteral("/overlay/quick-add?due=today"));
    ASSERT_TRUE(waitForCall(QStringLiteral("ready")));
    QuickAddDialogContent* form = overlay->window()->quickAdd();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(overlay->session()->file(), mainWindow.file());
    EXPECT_TRUE(overlay->window()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(overlay->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    form->titleField()->setText(QStringLiteral("Купить хлеб"));
    QTest::keyClick(form->titleField(), Qt::Key_Return);
    ASSERT_TRUE(waitForCall(QStringLiteral("close")));

    const auto shown = [&] {
        if (!mainList->value().hasData())
            return false;
        for (const TaskEntry& task : mainList->value().value()) {
            if (task.title == QStringLiteral("Купить хлеб"))
                return task.dueDate == QDateTime(QDate::currentDate(), QTime(0, 0));
        }
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(shown, 20000)) << "the main window's list does not show the overlay's task";
    // The main window's session is left exactly as it was: not refreshed, not rewritten.
    EXPECT_EQ(secrets.entries().value(BackendConfig::fromBuildAndEnvironment().sessionStorageKey()), storedSession);
    EXPECT_EQ(secrets.entries().size(), 1);
}

TEST_F(OverlayAppTest, AReminderSetInTheOverlayIsPlannedByTheMainWindow)
{
    storeSession();
    InMemoryNotificationService mainAlerts;
    NotificationService::setInstance(&mainAlerts);
    // The gateway below pins the signed-in user for the whole process; later tests read the session again.
    const std::shared_ptr<void> restore(nullptr, [](void*) {
        NotificationService::setInstance(nullptr);
        setCurrentUserId(std::nullopt);
    });
    AccountSession mainWindow(AccountWorkspace::fileFor(signedOutFile, kOverlayUser));
    mainWindow.scope().overrideWithValue(
        accountActionsProvider, std::static_pointer_cast<AccountActions>(std::make_shared<test::FakeAccountActions>()));
    FixedAuthGateway auth;
    auth.setUser(SignedInUser{kOverlayUser, QStringLiteral("anna@example.ru")});
    KorvaneApp app(mainWindow.scope(), auth, nullptr, KorvaneAppOptions{});
    bool painted = false;
    QObject::connect(&app.window(), &AppWindow::firstFramePainted, [&painted] { painted = true; });
    app.window().resize(1280, 800);
    app.window().show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted; }, 20000));

    auto overlay = startOverlay(QStringLiteral("/overlay/quick-add"));
    ASSERT_TRUE(waitForCall(QStringLiteral("ready")));
    QuickAddDialogContent* form = overlay->window()->quickAdd();
    ASSERT_NE(form, nullptr);
    form->titleField()->setText(QStringLiteral("Полить цветы"));
    form->chooseReminder(QDateTime::currentDateTime().addSecs(3600));
    QTest::keyClick(form->titleField(), Qt::Key_Return);
    ASSERT_TRUE(waitForCall(QStringLiteral("close")));

    const auto planned = [&] {
        for (const PendingAlert& alert : mainAlerts.pendingAlerts()) {
            if (alert.title.contains(QStringLiteral("Полить цветы")) || alert.body.contains(QStringLiteral("Полить цветы")))
                return true;
        }
        return false;
    };
    // The main window plans the task when its task list shows it: as a change, or in
    // its first list when the overlay wrote before that list arrived. Neither waits
    // for the full pass some seconds after start; the bound only stops a broken run.
    EXPECT_TRUE(QTest::qWaitFor(planned, 30000)) << "the main window did not plan the overlay's reminder";
}

// "Приоритет по умолчанию" and "Проект по умолчанию для быстрого добавления" hold in
// the overlay's form from its first frame, and a priority typed in the line wins.
TEST_F(OverlayAppTest, TheQuickAddFormStartsWithTheUsersDefaults)
{
    storeSession();
    QString projectId;
    {
        AccountSession mainWindow(AccountWorkspace::fileFor(signedOutFile, kOverlayUser));
        projectId = mainWindow.database().projectDao().createProject(QStringLiteral("Работа"));
        const SettingsRepository settings(mainWindow.database());
        settings.setDefaultPriority(TaskPriority::P2);
        settings.setDefaultQuickAddProjectId(projectId);
    }

    auto overlay = startOverlay(QStringLiteral("/overlay/quick-add"));
    QuickAddDialogContent* form = overlay->window()->quickAdd();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->state().effectivePriority(), TaskPriority::P2);
    EXPECT_EQ(form->state().projectId(), projectId);
    EXPECT_EQ(form->shownProjectName(), QStringLiteral("Работа"));

    form->titleField()->setText(QStringLiteral("Купить хлеб p4"));
    EXPECT_EQ(form->state().effectivePriority(), TaskPriority::P4);
    QTest::keyClick(form->titleField(), Qt::Key_Return);
    ASSERT_TRUE(waitForCall(QStringLiteral("close")));
    KorvaneDatabase& database = overlay->session()->database();
    const QList<TaskEntry> tasks = database.select(database.tasks());
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks.first().title, QStringLiteral("Купить хлеб"));
    EXPECT_EQ(tasks.first().priority, taskPriorityValue(TaskPriority::P4));
    EXPECT_EQ(tasks.first().projectId, projectId);
}

TEST_F(OverlayAppTest, EscapeClosesWithoutAddingAnything)
{
    storeSession();
    auto overlay = startOverlay(QStringLiteral("/overlay/quick-add"));
    ASSERT_TRUE(waitForCall(QStringLiteral("ready")));
    QuickAddDialogContent* form = overlay->window()->quickAdd();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->state().effectiveDueDate().has_value());
    form->titleField()->setText(QStringLiteral("Черновик"));
    QTest::keyClick(form->titleField(), Qt::Key_Escape);
    ASSERT_TRUE(waitForCall(QStringLiteral("close")));
    EXPECT_TRUE(overlay->session()->database().select(overlay->session()->database().tasks()).isEmpty());
}

TEST_F(OverlayAppTest, RoutesWithoutASheetCloseAtOnce)
{
    struct Case
    {
        const char* route;
        bool signedIn;
        QStringList expected;
    };
    const Case cases[] = {
        {"/overlay/task/", true, {QStringLiteral("close")}},
        {"/overlay/projects/p1", true, {QStringLiteral("close")}},
    };
    storeSession();
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.route);
        calls.clear();
        auto overlay = startOverlay(QString::fromUtf8(entry.route));
        ASSERT_TRUE(waitForCall(QStringLiteral("close")));
        EXPECT_EQ(calls, entry.expected);
    }
}

// A task route opens that task's editor in the overlay's own sheet, most of the
// screen's height; a press around it closes the overlay, once.
TEST_F(OverlayAppTest, ATaskRouteShowsTheTaskSheetWhichAPressAroundCloses)
{
    auto overlay = startOnTheTask();
    ASSERT_TRUE(waitForCall(QStringLiteral("ready")));
    OverlayWindow* window = overlay->window();
    window->show();
    DraggableTaskSheet* sheet = window->taskSheet();
    ASSERT_NE(sheet, nullptr);
    // The overlay is narrow: the task shows as on a phone.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sheet->screen()->mobileDetail() != nullptr || sheet->screen()->showsMissingTask(); }, 20000));
    ASSERT_NE(sheet->screen()->mobileDetail(), nullptr);
    const auto showsTitle = [&] {
        for (const QLabel* label : sheet->findChildren<QLabel*>()) {
            if (label->text().contains(QStringLiteral("Позвонить маме")))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(showsTitle, 5000));
    EXPECT_NEAR(double(sheet->height()) / window->height(), OverlayWindow::kTaskSheetSize, 0.01);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->sheet()->isAnimating(); }, 5000));
    const QPoint above(window->width() / 2, window->sheet()->cardGeometry().top() / 2);
    QTest::mousePress(window->sheet(), Qt::LeftButton, Qt::NoModifier, above);
    QTest::mousePress(window->sheet(), Qt::LeftButton, Qt::NoModifier, above);
    ASSERT_TRUE(waitForCall(QStringLiteral("close")));
    QTest::qWait(OverlaySheet::kExitMs);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("ready"), QStringLiteral("close")}));
}

// The task sheet's card is painted in the colour of the main window's sheet: the window
// itself is see-through, so without it the editor would stand on black or on whatever
// lies behind.
TEST_F(OverlayAppTest, TheTaskSheetIsPaintedInTheMainWindowsSheetColour)
{
    auto overlay = startOnTheTask();
    ASSERT_TRUE(waitForCall(QStringLiteral("ready")));
    OverlayWindow* window = overlay->window();
    window->show();
    ASSERT_NE(window->taskSheet(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->sheet()->isAnimating(); }, 5000));
    test::runEventLoopFor(100);

    const QImage picture = window->grab().toImage();
    const QRect card = window->sheet()->cardGeometry().translated(window->sheet()->pos());
    ASSERT_GT(card.height(), 100);
    const QColor sheetColour = AppColors::color(AppColorToken::Bg);
    // Beside the grip, and down the card's left margin, where no control paints.
    const QList<QPoint> spots{{card.left() + 24, card.top() + 6}, {card.right() - 24, card.top() + 6},
                              {card.left() + 3, card.center().y()}, {card.left() + 3, card.bottom() - 6}};
    for (const QPoint& spot : spots) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(spot.x()).arg(spot.y()).toStdString());
        EXPECT_EQ(picture.pixelColor(spot), sheetColour) << picture.pixelColor(spot).name(QColor::HexArgb).toStdString();
    }
    // Above the card the window stays see-through.
    EXPECT_EQ(picture.pixelColor(card.center().x(), card.top() / 2).alpha(), 0);
}

// A shown overlay, with the form or a task, settles: it does not keep laying itself out.
TEST_F(OverlayAppTest, AnIdleOverlayStopsLayingItselfOut)
{
    storeSession();
    for (const char* route : {"/overlay/quick-add", "/overlay/task/t1"}) {
        SCOPED_TRACE(route);
        calls.clear();
        auto overlay = startOverlay(QString::fromUtf8(route));
        ASSERT_TRUE(waitForCall(QStringLiteral("ready")));
        overlay->window()->show();
        test::runEventLoopFor(600);
        test::LayoutRequestCounter counter;
        test::runEventLoopFor(1000);
        EXPECT_LE(counter.count, 3);
    }
}

// Where the task editor goes from the overlay: another task opens in its place,
// "/today" closes, anything else goes to the main window and closes.
TEST_F(OverlayAppTest, TheTaskSheetFollowsTheOverlaysRoutes)
{
    storeSession();
    struct Case
    {
        const char* location;
        QStringList expected;
    };
    const Case cases[] = {
        {"/today", {QStringLiteral("close")}},
        {"/projects/p1", {QStringLiteral("open /projects/p1"), QStringLiteral("close")}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.location);
        auto overlay = startOverlay(QStringLiteral("/overlay/task/t1"));
        ASSERT_TRUE(waitForCall(QStringLiteral("ready")));
        calls.clear();
        overlay->window()->followLocation(QString::fromUtf8(entry.location));
        overlay->window()->followLocation(QString::fromUtf8(entry.location));
        EXPECT_EQ(calls, entry.expected);
        calls.clear();
    }

    auto overlay = startOverlay(QStringLiteral("/overlay/task/t1"));
    ASSERT_TRUE(waitForCall(QStringLiteral("ready")));
    DraggableTaskSheet* first = overlay->window()->taskSheet();
    overlay->window()->followLocation(QStringLiteral("/task/t2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->window()->taskSheet() != first; }, 5000));
    EXPECT_NE(overlay->window()->taskSheet(), nullptr);
    EXPECT_FALSE(calls.contains(QStringLiteral("close")));
}

TEST_F(OverlayAppTest, NobodySignedInShowsThePromptThatOpensTheApp)
{
    for (const char* route : {"/overlay/quick-add", "/overlay/task/t1"}) {
        SCOPED_TRACE(route);
        calls.clear();
        auto overlay = startOverlay(QString::fromUtf8(route));
        ASSERT_TRUE(waitForCall(QStringLiteral("ready")));
        EXPECT_EQ(overlay->window()->quickAdd(), nullptr);
        AppButton* open = nullptr;
        for (AppButton* button : overlay->window()->findChildren<AppButton*>()) {
            if (button->text() == QStringLiteral("Открыть приложение"))
                open = button;
        }
        ASSERT_NE(open, nullptr);
        open->click();
        ASSERT_TRUE(waitForCall(QStringLiteral("close")));
        EXPECT_EQ(calls, (QStringList{QStringLiteral("ready"), QStringLiteral("open /today"), QStringLiteral("close")}));
    }
}

// Without a credential store the main window's session never reaches the overlay:
// its prompt names the missing store instead of asking to sign in again.
TEST_F(OverlayAppTest, WithoutACredentialStoreThePromptNamesIt)
{
    CredentialStoreStatus::instance().setProblem(CredentialStoreStatus::missingStoreText());
    const std::shared_ptr<void> restore(nullptr, [](void*) { CredentialStoreStatus::instance().setProblem({}); });
    auto overlay = startOverlay(QStringLiteral("/overlay/quick-add"));
    ASSERT_TRUE(waitForCall(QStringLiteral("ready")));
    auto* text = overlay->window()->findChild<QLabel*>(QStringLiteral("overlayLoginText"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().contains(QStringLiteral("хранилище паролей"))) << text->text().toStdString();
}

// The main window noted that the store could not keep its session: the overlay
// does not ask the store (which may take its whole time-out to fail) and names the
// missing store at once. A session still in the store from before is not used.
TEST_F(OverlayAppTest, AfterTheMainWindowCouldNotStoreItsSessionThePromptNamesTheStoreWithoutAskingIt)
{
    storeSession();
    DeviceSettings(deviceSettingsFile(signedOutFile)).writeValue(UnstoredSessionNotice::kDeviceKey, QStringLiteral("1"));
    const std::shared_ptr<void> restore(nullptr, [](void*) { CredentialStoreStatus::instance().setProblem({}); });
    auto overlay = startOverlay(QStringLiteral("/overlay/quick-add"));
    ASSERT_TRUE(waitForCall(QStringLiteral("ready")));
    EXPECT_EQ(overlay->window()->quickAdd(), nullptr);
    auto* text = overlay->window()->findChild<QLabel*>(QStringLiteral("overlayLoginText"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().contains(QStringLiteral("хранилище паролей"))) << text->text().toStdString();
}

// The built executable on the overlay route, in a home of its own beside a main
// instance listening on the single-instance socket.
class OverlayProcessTest : public ::testing::Test
{
protected:
    OverlayProcessTest()
    {
        QDir root(home.path());
        for (const char* sub : {"data", "config", "cache", "run"})
            root.mkpath(QString::fromUtf8(sub));
        QFile::setPermissions(root.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                         | QFileDevice::ExeOwner);
        dataDirectory = root.filePath(QStringLiteral("data/Korvane/korvane"));
        root.mkpath(dataDirectory);
        guard = std::make_unique<SingleInstanceGuard>(
            SingleInstanceGuard::serverNameFor(root.filePath(QStringLiteral("run")), uint(::getuid()), dataDirectory));
        EXPECT_EQ(guard->claim(QString()), SingleInstanceGuard::Claim::Claimed);
        QObject::connect(guard.get(), &SingleInstanceGuard::messageReceived,
                         [this](const QString& message) { received << message; });
    }

    int runOverlay(const QString& route)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QDir root(home.path());
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
        // No credential store answers here: nobody is signed in.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KORVANE_APP_PATH), {QStringLiteral("--route=") + route});
        // The socket answers on this process's event loop, so wait by turning it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 15000))
            << process.readAllStandardError().toStdString();
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QTemporaryDir home;
    QString dataDirectory;
    std::unique_ptr<SingleInstanceGuard> guard;
    QStringList received;
};

TEST_F(OverlayProcessTest, AnUnknownRouteClosesTheOverlayProcessAtOnce)
{
    EXPECT_EQ(runOverlay(QStringLiteral("/overlay/projects/p1")), 0);
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(OverlayProcessTest, ABrokenDatabaseHandsTheRequestToTheRunningMainWindow)
{
    QFile broken(QDir(dataDirectory).filePath(QStringLiteral("dunmarsh.sqlite")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(8192, 'x'));
    broken.close();
    struct Case
    {
        const char* route;
        const char* handedOver;
    };
    const Case cases[] = {
        {"/overlay/task/t9", "/task/t9"},
        // The main window opens quick add for today from its app link.
        {"/overlay/quick-add", "korvane://quick-add?due=today"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.route);
        received.clear();
        EXPECT_EQ(runOverlay(QString::fromUtf8(entry.route)), 0);
        EXPECT_EQ(received, QStringList{QString::fromUtf8(entry.handedOver)});
    }
}

} // namespace
} // namespace korvane
