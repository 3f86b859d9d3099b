#include "app/account_workspace.h"

#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "app/legacy_habit_prompt.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/auth_providers.h"
#include "features/invites/application/link_secret_sign_out.h"
#include "features/navigation/application/app_router.h"
#include "shared/widgets/detached_drag.h"
#include "features/navigation/domain/location_paths.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/app_snack.h"
#include "database/open_korvane_connection.h"
#include "database/sync/account_database_file.h"
#include "database/sync/sync_bucket_storage.h"
#include "database/sync/sync_database.h"
#include "features/sync/domain/power_sync_schema.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace korvane {

namespace {

std::optional<QString> accountThatSynced(const QString& file)
{
    // Opening it with the sync layer writes to it: a newer version's file is refused first.
    refuseNewerFile(file);
    try {
        const auto database = SyncDatabase::open(file, powerSyncSchema());
        return SyncBucketStorage(*database).accountId();
    } catch (const std::exception& error) {
        qWarning() << "account files: cannot read the owner of" << file << error.what();
        return std::nullopt;
    }
}

// Moves the file with its journal files; nothing is moved unless the main file is.
bool moveDatabaseFile(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (!QFile::rename(from, to))
        return false;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const QString side = from + QLatin1String(suffix);
        if (QFile::exists(side))
            QFile::rename(side, to + QLatin1String(suffix));
    }
    return true;
}

} // namespace

AccountWorkspace::AccountWorkspace(QString signedOutFile, Builder build, QObject* parent)
    : QObject(parent)
    , m_signedOutFile(std::move(signedOutFile))
    , m_build(std::move(build))
{
}

AccountWorkspace::~AccountWorkspace() = default;

QString AccountWorkspace::fileFor(const QString& signedOutFile, const std::optional<QString>& userId)
{
    if (!userId)
        return signedOutFile;
    const QString file = accountDatabaseFile(signedOutFile, *userId);
    if (QFile::exists(file) || !QFile::exists(signedOutFile))
        return file;
    if (accountThatSynced(signedOutFile) == *userId && !moveDatabaseFile(signedOutFile, file))
        qWarning() << "account files: could not take over" << signedOutFile;
    return file;
}

void AccountWorkspace::open(const std::optional<QString>& userId)
{
    openAt(userId, QString());
}

void AccountWorkspace::openAhead(const QString& userId)
{
    if (m_session || m_ahead)
        return;
    const QString file = accountDatabaseFile(m_signedOutFile, userId);
    if (!QFile::exists(file))
        return;
    try {
        m_ahead = std::make_unique<AccountSession>(file);
    } catch (const std::exception& error) {
        qWarning() << "account files: could not open" << file << "ahead:" << error.what();
    }
}

std::optional<QString> AccountWorkspace::fileOpenedAhead() const
{
    return m_ahead ? std::optional<QString>(m_ahead->file()) : std::nullopt;
}

std::unique_ptr<AccountSession> AccountWorkspace::takeSessionOn(const QString& file)
{
    std::unique_ptr<AccountSession> ahead = std::move(m_ahead);
    if (ahead && ahead->file() == file)
        return ahead;
    // Someone else's file after all: closed before the one needed opens.
    ahead.reset();
    return std::make_unique<AccountSession>(file);
}

void AccountWorkspace::openAt(const std::optional<QString>& userId, const QString& location)
{
    if (m_session) {
        m_windowGeometry = m_session->app->window().geometry();
        m_windowVisible = m_session->app->window().isVisible();
        // The old file is closed before the new one opens: it may be the one taken over.
        m_session.reset();
    }
    m_accountId = userId;
    m_session = takeSessionOn(fileFor(m_signedOutFile, userId));
    m_build(*m_session);
    m_session->app->leaveAccountChangesToOwner(userId);
    connect(m_session->auth, &AuthGateway::changed, this, &AccountWorkspace::followAccount, Qt::UniqueConnection);
    // A flow that holds the rebuild back (a password reset) lets it go by moving on.
    connect(&m_session->app->router(), &AppRouter::locationChanged, this, &AccountWorkspace::followAccount);
    if (!location.isEmpty())
        m_session->app->router().go(location);
    if (m_windowVisible) {
        m_session->app->window().setGeometry(m_windowGeometry);
        m_session->app->window().show();
    }
    if (userId)
        offerLegacyHabits(*m_session, m_signedOutFile, *userId);
    Q_EMIT sessionOpened();
}

std::optional<QString> AccountWorkspace::signedInAccount() const
{
    const auto user = m_session->auth->currentUser();
    return user ? std::optional<QString>(user->id) : std::nullopt;
}

bool AccountWorkspace::flowHoldsWindow() const
{
    // A reset code signs in before the new password is saved: the page stays until
    // the password is saved (or the person leaves it), so its answer can be shown.
    return m_session->app->router().path() == QLatin1String("/auth/reset");
}

void AccountWorkspace::followAccount()
{
    // No session: the app is ending after a file that would not open.
    if (!m_session || m_switchQueued || signedInAccount() == m_accountId || flowHoldsWindow())
        return;
    if (m_refusedAccount && signedInAccount() == m_refusedAccount)
        return;
    m_refusedAccount.reset();
    m_switchQueued = true;
    // Not while the old session's signal is still being delivered.
    QMetaObject::invokeMethod(this, &AccountWorkspace::switchAccount, Qt::QueuedConnection);
}

void AccountWorkspace::switchAccount()
{
    // Nor inside a drag's own loop: the window holding its source would be freed
    // under it (a sign-out from another device while a row is carried).
    if (m_session && holdsRunningDrag(&m_session->app->window())) {
        runAfterDrag(this, [this] { switchAccount(); });
        return;
    }
    m_switchQueued = false;
    if (!m_session)
        return;
    const std::optional<QString> id = signedInAccount();
    if (id == m_accountId || flowHoldsWindow())
        return;
    if (m_accountId && id != m_accountId)
        forgetLinkSecretsAtSignOut(m_session->scope(), *m_accountId);
    // Signing in keeps where the signed-out window was sent (the validated
    // "next", a link opened while signed out); another account starts afresh.
    const QString location = !m_accountId && id ? resumableLocation(m_session->app->router().currentUrl()) : QString();
    try {
        openAt(id, location);
    } catch (const std::exception& error) {
        // Without a file of its own the account cannot be shown; the window
        // goes back to the signed-out file rather than vanish.
        qCritical() << "account files: cannot open the account's database:" << error.what();
        if (id)
            refuseAccount(*id, error);
        else
            giveUp();
    }
}

void AccountWorkspace::refuseAccount(const QString& userId, const std::exception& error)
{
    m_refusedAccount = userId;
    openSignedOutAfterFailure();
    if (!m_session || !m_session->app)
        return;
    const auto* refusal = dynamic_cast<const UserFacingError*>(&error);
    AppSnack::show(&m_session->app->window(),
                   refusal ? refusal->message() : QStringLiteral("Не удалось открыть данные аккаунта. Подробности записаны в журнал."));
    m_session->scope().read(authControllerProvider)->signOut();
}

void AccountWorkspace::openSignedOutAfterFailure()
{
    try {
        open(std::nullopt);
    } catch (const std::exception& error) {
        qCritical() << "account files: cannot open the signed-out database either:" << error.what();
        giveUp();
    }
}

void AccountWorkspace::giveUp()
{
    m_session.reset();
    Q_EMIT unusable(QStringLiteral("Не удалось открыть базу данных. Подробности записаны в журнал."));
}

} // namespace korvane
