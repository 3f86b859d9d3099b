/*
 * Registers the named picture scenes for signing in, the profile, sync states and updates; each is
 * a callback that builds a widget and hands it to the stage. The screens run on substitute
 * services whose calls hang or fail on demand, so that busy and error states hold still for the
 * picture. These services are function-local statics shared by the scenes, so a scene must set
 * their answers before it builds or submits a screen. Dialog scenes put up the page first, open
 * the dialog on the stage's window, then look it up there to fill it in.
 */
#include "account_scenes.h"

#include "screenshot_registry.h"
#include "screenshot_stage.h"

#include "app/shell_preview.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "features/auth/application/account_actions.h"
#include "shared/widgets/auth_field.h"
#include "features/auth/presentation/code_field.h"
#include "features/auth/presentation/forgot_password_screen.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/register_screen.h"
#include "features/auth/presentation/reset_password_screen.h"
#include "features/auth/presentation/verify_email_screen.h"
#include "features/profile/application/profile_controller.h"
#include "features/profile/presentation/change_password_form.h"
#include "features/profile/presentation/delete_account_dialog.h"
#include "features/profile/presentation/profile_screen.h"
#include "features/sync/application/manual_sync_refresh.h"
#include "features/sync/domain/power_sync_schema.h"
#include "features/sync/presentation/mobile_sync_banner.h"
#include "features/sync/presentation/sync_status_pill.h"
#include "features/sync/presentation/sync_status_view.h"
#include "features/update/application/update_installer.h"
#include "features/update/presentation/update_banner.h"
#include "features/update/presentation/update_download_dialog.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_surface.h"

#include <qcoro/qcorotimer.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>

namespace korvane {

namespace {

// Actions for pictures: calls either never finish (busy states) or fail with a text.
class PreviewAccountActions : public AccountActions
{
public:
    // Finishes without suspending, so a screen gets the answer with no wait; an empty value means
    // nothing is remembered.
    QCoro::Task<std::optional<RememberedSignIn>> readRememberedSignIn() override { co_return remembered; }
    // This and the calls below that await never() do not succeed while a picture is taken, so no
    // screen moves on to its next step.
    QCoro::Task<> signIn(QString, QString, bool) override { co_await never(); }
    QCoro::Task<> signUp(QString, QString) override { co_await never(); }
    QCoro::Task<> resendConfirmation(QString) override { co_await never(); }
    QCoro::Task<> requestPasswordReset(QString) override { co_await never(); }
    QCoro::Task<> verifySignupCode(QString, QString) override { co_await never(); }
    QCoro::Task<> verifyPasswordResetCode(QString, QString) override { co_await never(); }
    QCoro::Task<> updatePassword(QString) override { co_await never(); }
    QCoro::Task<> changePassword(QString, QString) override { co_await never(); }
    QCoro::Task<> deleteAccount() override { co_await never(); }
    // Signing out completes at once and ignores `failure`, unlike the calls above.
    QCoro::Task<> signOut() override { co_return; }
    QCoro::Task<> signOutEverywhere() override { co_return; }

    // Read when a call starts, not when the screen is built, so it must be in place before
    // submit().
    std::optional<QString> failure;
    std::optional<RememberedSignIn> remembered;

private:
    // Throws the set text as the error, or else stays suspended. QCoro starts a task at once, so
    // the failure is already stored in the task when the caller comes to await it.
    QCoro::Task<> never()
    {
        if (failure)
            throw std::runtime_error(failure->toStdString());
        // A day stands in for "forever": it outlasts the taking of a picture, and the wait leaves
        // the event loop free to paint.
        co_await QCoro::sleepFor(std::chrono::hours(24));
    }
};

// Each call resets the one shared object: it replaces the failure, by default with none, and
// forgets the remembered sign-in, so nothing leaks in from an earlier scene. A screen still alive
// from before sees the change too. Being static, the object outlives the callback whose screen
// refers to it.
PreviewAccountActions& previewActions(std::optional<QString> failure = std::nullopt)
{
    static PreviewAccountActions actions;
    actions.failure = std::move(failure);
    actions.remembered.reset();
    return actions;
}

class PreviewRefresher : public SyncRefresher
{
public:
    // Changes nothing, so the views keep the state that the page gave them through setState.
    SyncRefreshOutcome refresh() override { return SyncRefreshOutcome::AlreadySynced; }
};

PreviewRefresher& previewRefresher()
{
    static PreviewRefresher refresher;
    return refresher;
}

// Installer for pictures: downloads never finish.
class PreviewInstaller : public UpdateInstaller
{
public:
    // Leaves Progress uncalled, so the byte counts seen in a picture are the ones passed to
    // showPhase. The return after the wait is there for the task's result type.
    QCoro::Task<QString> download(const AppRelease&, Progress) override
    {
        co_await QCoro::sleepFor(std::chrono::hours(24));
        co_return QString();
    }
    // Reports success without starting anything, and quitting below does nothing, so the tool
    // keeps running through the scenes.
    InstallOutcome open(const QString&, const AppRelease&) override { return {InstallOutcome::Kind::Opened, {}}; }
    void quitForUpdate() override {}
};

PreviewInstaller& previewInstaller()
{
    static PreviewInstaller installer;
    return installer;
}

// Each static is built on the one before it, so their order must stay: the connection uses the
// sync database, the database uses the connection, and the controller uses a DAO of the database.
// Statics are destroyed in reverse, so none outlives what it refers to. ":memory:" keeps SQLite
// from writing a file.
ProfileController& previewProfiles()
{
    static std::unique_ptr<SyncDatabase> sync = SyncDatabase::open(QStringLiteral(":memory:"), powerSyncSchema());
    static QueryConnection connection(*sync);
    static KorvaneDatabase database(connection);
    static ProfileController controller(database.profileDao(), [] { return std::optional<QString>(); });
    return controller;
}

// Taken once at program start, so that the ages on one page are all counted from the same instant.
const QDateTime kNow = QDateTime::currentDateTimeUtc();

// An empty secondsAgo leaves lastSyncedAt unset, which is not the same as 0, meaning synced at
// kNow. With 300 the time lies five minutes before kNow.
SyncState stateOf(SyncPhase phase, bool uploadError, std::optional<qint64> secondsAgo)
{
    SyncState state;
    state.phase = phase;
    state.hasUploadError = uploadError;
    if (secondsAgo)
        state.lastSyncedAt = kNow.addSecs(-*secondsAgo);
    return state;
}

AppRelease sampleRelease()
{
    // The size is 48 * 1048576 = 50331648 bytes, the same total that the downloading scene passes,
    // so banner and dialog agree.
    return AppRelease{QStringLiteral("1.5.0"),
                      QStringLiteral("Быстрее открываются большие списки, исправлена синхронизация заметок."),
                      QStringLiteral("https://updates.korvane.app/korvane-1.5.0.AppImage"), QStringLiteral("ab"),
                      48 * 1048576};
}

// The sync views in every phase, on the sidebar and settings backgrounds.
QWidget* syncStatesPage()
{
    auto* scroll = new QScrollArea;
    // Lets the page follow the width of the viewport; without it the page would keep its own size
    // hint.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(new AppLabel(QStringLiteral("Статус синхронизации"), AppTextStyles::pageTitle(), page));
    auto* sidebar = new AppSurface(page, QMargins(16, 16, 16, 16), 12, AppColorToken::Sidebar);
    sidebar->setMaximumWidth(300);
    // Error comes twice, with and without a failed upload, since the flag is separate from the
    // phase. The ages run from 30 seconds to 90000, which is 25 hours and so more than a day;
    // Connecting has none, to show a state without a last sync.
    const std::tuple<SyncPhase, bool, std::optional<qint64>> phases[] = {
        {SyncPhase::Synced, false, 30},     {SyncPhase::Uploading, false, 300}, {SyncPhase::Syncing, false, 600},
        {SyncPhase::Connecting, false, {}}, {SyncPhase::Offline, false, 7200},  {SyncPhase::Error, true, 90000},
        {SyncPhase::Error, false, 90000},
    };
    for (const auto& [phase, uploadError, ago] : phases) {
        auto* pill = new SyncStatusPill(previewRefresher(), sidebar);
        pill->setState(stateOf(phase, uploadError, ago));
        sidebar->contentLayout()->addWidget(pill);
    }
    sidebar->contentLayout()->setSpacing(8);
    column->addWidget(sidebar);
    auto* settings = new AppSurface(page, QMargins(16, 16, 16, 16), 12);
    settings->setMaximumWidth(760);
    auto* synced = new SyncStatusView(previewRefresher(), settings);
    synced->setState(stateOf(SyncPhase::Synced, false, 180));
    settings->contentLayout()->addWidget(synced);
    settings->contentLayout()->addSpacing(16);
    // The failing counterpart of the view above: last synced 5400 seconds, or 90 minutes, ago,
    // with three dropped changes.
    auto* refused = new SyncStatusView(previewRefresher(), settings);
    refused->setState(stateOf(SyncPhase::Error, true, 5400));
    refused->setDropCount(3);
    settings->contentLayout()->addWidget(refused);
    column->addWidget(settings);
    auto* banner = new MobileSyncBanner(previewRefresher(), page);
    banner->setState(stateOf(SyncPhase::Error, true, 240));
    column->addWidget(banner);
    // Takes up the spare height, so the blocks stay at the top instead of spreading out.
    column->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

QWidget* updateBannerPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // No margins, so the banner reaches the edges of the page.
    column->setContentsMargins(0, 0, 0, 0);
    auto* banner = new UpdateBanner(page);
    banner->setRelease(sampleRelease());
    column->addWidget(banner);
    column->addStretch(1);
    return page;
}

void openDownloadDialog(ScreenshotStage& stage, UpdateDownloadPhase phase, qint64 received, qint64 total,
                        const QString& error = {})
{
    // The page goes up before the dialog, so that the dialog opens over it.
    stage.setScreen(updateBannerPage());
    showUpdateDownloadDialog(stage.window(), sampleRelease(), previewInstaller());
    // The phase is forced by hand, as the installer above never gets anywhere. If no dialog is
    // found, this step is skipped and the scene goes on.
    if (auto* dialog = stage.window()->findChild<UpdateDownloadDialog*>())
        dialog->showPhase(phase, received, total, error);
}

// Returns a new screen on each call, so the scenes that use it do not share a widget.
ProfileScreen* sampleProfile()
{
    auto* screen = new ProfileScreen(previewActions(), previewProfiles());
    screen->setUser(std::make_shared<const AppUser>(AppUser{QStringLiteral("5c1f3a8e-2b7d-4e61-9f0a-8d3c2b1e7a64"),
                                                            QStringLiteral("anna.petrova@example.com"),
                                                            QDateTime(QDate(2026, 5, 12), QTime(10, 0))}));
    ProfileEntry row;
    // The same id as the user's above, so that the profile row belongs to the signed-in account.
    row.id = QStringLiteral("5c1f3a8e-2b7d-4e61-9f0a-8d3c2b1e7a64");
    row.displayName = QStringLiteral("Анна Петрова");
    screen->setProfile(row);
    return screen;
}

} // namespace

// Adding a scene builds no widget; that happens when its callback runs. The callbacks capture
// nothing, and each sets up what it needs.
void registerAccountScreenshotScenes(ScreenshotRegistry& registry)
{
    registry.add("auth_login", [](ScreenshotStage& stage) { stage.setScreen(new LoginScreen(previewActions())); });
    registry.add("auth_login_error", [](ScreenshotStage& stage) {
        // The failure is set while the screen is being made, so it is in place when submit() runs.
        auto* screen = new LoginScreen(previewActions(QStringLiteral("Invalid login credentials")), QStringLiteral("/join"));
        screen->emailField()->setText(QStringLiteral("anna.petrova@example.com"));
        screen->passwordField()->setText(QStringLiteral("неверный"));
        // Comes after both fields are filled, since submitting works on what they hold at that
        // moment.
        screen->submit();
        stage.setScreen(screen);
    });
    registry.add("auth_login_busy", [](ScreenshotStage& stage) {
        // Without a failure the submitted call stays pending, which holds the busy state.
        auto* screen = new LoginScreen(previewActions());
        screen->emailField()->setText(QStringLiteral("anna.petrova@example.com"));
        screen->passwordField()->setText(QStringLiteral("секретный пароль"));
        // Shows the password as plain text, so the picture covers the revealed field too.
        screen->passwordField()->setTextHidden(false);
        screen->submit();
        stage.setScreen(screen);
    });
    // After signing out: the remembered e-mail is filled in, the password is not.
    registry.add("auth_login_remembered", [](ScreenshotStage& stage) {
        PreviewAccountActions& actions = previewActions();
        // Must stand between the two calls around it: previewActions() clears the value, and the
        // screen has to find it set when it is built.
        actions.remembered = RememberedSignIn{QStringLiteral("anna.petrova@example.com"), QString()};
        stage.setScreen(new LoginScreen(actions));
    });
    registry.add("auth_register", [](ScreenshotStage& stage) { stage.setScreen(new RegisterScreen(previewActions())); });
    registry.add("auth_register_error", [](ScreenshotStage& stage) {
        auto* screen = new RegisterScreen(previewActions(QStringLiteral("User already registered")));
        screen->emailField()->setText(QStringLiteral("anna.petrova@example.com"));
        screen->passwordField()->setText(QStringLiteral("длинный пароль"));
        screen->submit();
        stage.setScreen(screen);
    });
    registry.add("auth_forgot", [](ScreenshotStage& stage) {
        auto* screen = new ForgotPasswordScreen(previewActions());
        // Submitted with no address typed in, unlike the sign-in and register scenes.
        screen->submit();
        stage.setScreen(screen);
    });
    registry.add("auth_reset_cooldown", [](ScreenshotStage& stage) {
        auto* screen = new ResetPasswordScreen(previewActions(), QStringLiteral("anna.petrova@example.com"));
        // Four digits only, a code still being typed; the filled verification scene below has six.
        // Nothing is submitted here.
        screen->codeField()->setText(QStringLiteral("4821"));
        stage.setScreen(screen);
    });
    registry.add("auth_verify", [](ScreenshotStage& stage) { stage.setScreen(new VerifyEmailScreen(previewActions())); });
    registry.add("auth_verify_filled", [](ScreenshotStage& stage) {
        auto* screen = new VerifyEmailScreen(previewActions(QStringLiteral("Token has expired or is invalid")),
                                             QStringLiteral("anna.petrova@example.com"));
        screen->codeField()->setText(QStringLiteral("482193"));
        // The code is complete, so what this scene adds is the failure text set above.
        screen->submit();
        stage.setScreen(screen);
    });
    registry.add("profile", [](ScreenshotStage& stage) { stage.setScreen(sampleProfile()); });
    registry.add("profile_change_password", [](ScreenshotStage& stage) {
        stage.setScreen(sampleProfile());
        showChangePasswordSheet(stage.window(), previewActions());
        // The form exists only once the sheet is shown, so it is looked up after that call; if it
        // is absent, the fields are left alone.
        if (auto* form = stage.window()->findChild<ChangePasswordForm*>()) {
            form->currentField()->setText(QStringLiteral("старый пароль"));
            // Both new-password fields get the same short word, so a mismatch between them is
            // ruled out as the cause of an error.
            form->nextField()->setText(QStringLiteral("новый"));
            form->repeatField()->setText(QStringLiteral("новый"));
            form->submit();
        }
    });
    registry.add("profile_delete_account", [](ScreenshotStage& stage) {
        stage.setScreen(sampleProfile());
        showDeleteAccountDialog(stage.window(), QStringLiteral("anna.petrova@example.com"));
        // The typed address equals the one the dialog was opened with, so the confirmation
        // matches; the deletion itself is not started.
        if (auto* dialog = stage.window()->findChild<DeleteAccountDialog*>())
            dialog->confirmField()->setText(QStringLiteral("anna.petrova@example.com"));
    });
    // The same pages inside the window's frame.
    registry.add("shell_sign_in", [](ScreenshotStage& stage) {
        ShellPreviewOptions options;
        options.signedIn = false;
        // The deleter does nothing because the object is a static: an ordinary shared_ptr would
        // call delete on memory that never came from new.
        options.accountActions = std::shared_ptr<AccountActions>(&previewActions(), [](AccountActions*) {});
        stage.setScreen(new ShellPreview(QStringLiteral("/auth/login"), options));
    });
    registry.add("shell_profile", [](ScreenshotStage& stage) {
        ShellPreviewOptions options;
        // Hands over a factory instead of a finished widget, so the shell makes the screen when it
        // needs it.
        options.createProfileScreen = [] { return sampleProfile(); };
        stage.setScreen(new ShellPreview(QStringLiteral("/profile"), options));
    });
    registry.add("sync_status", [](ScreenshotStage& stage) { stage.setScreen(syncStatesPage()); });
    registry.add("update_banner", [](ScreenshotStage& stage) { stage.setScreen(updateBannerPage()); });
    registry.add("update_dialog", [](ScreenshotStage& stage) { openDownloadDialog(stage, UpdateDownloadPhase::Idle, 0, 0); });
    registry.add("update_dialog_downloading", [](ScreenshotStage& stage) {
        // 5 of 48 MiB, so the bar stands at about a tenth.
        openDownloadDialog(stage, UpdateDownloadPhase::Downloading, 5 * 1048576, 48 * 1048576);
    });
    registry.add("update_dialog_error", [](ScreenshotStage& stage) {
        openDownloadDialog(stage, UpdateDownloadPhase::Error, 0, 0,
                           QStringLiteral("Не удалось проверить подлинность файла обновления. Файл удалён. Попробуйте "
                                          "позже или сообщите в поддержку."));
    });
    // The counts are zero as in the idle scene; the phase alone makes the difference.
    registry.add("update_dialog_done", [](ScreenshotStage& stage) { openDownloadDialog(stage, UpdateDownloadPhase::Done, 0, 0); });
}

} // namespace korvane
