#include "app/account_workspace.h"

#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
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
    if (m_session) {
        m_windowGeometry = m_session->app->window().geometry();
        m_windowVisible = m_session->app->window().isVisible();
        // The old file is closed before the new one opens: it may be the one taken over.
        m_session.reset();
    }
    m_accountId = userId;
    m_session = std::make_unique<AccountSession>(fileFor(m_signedOutFile, userId));
    m_build(*m_session);
    connect(m_session->auth, &AuthGateway::changed, this, &AccountWorkspace::followAccount, Qt::UniqueConnection);
    if (m_windowVisible) {
        m_session->app->window().setGeometry(m_windowGeometry);
        m_session->app->window().show();
    }
    Q_EMIT sessionOpened();
}

void AccountWorkspace::followAccount()
{
    const auto user = m_session->auth->currentUser();
    const std::optional<QString> userId = user ? std::optional<QString>(user->id) : std::nullopt;
    if (userId == m_accountId)
        return;
    // Not while the old session's signal is still being delivered.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const auto current = m_session->auth->currentUser();
            const std::optional<QString> id = current ? std::optional<QString>(current->id) : std::nullopt;
            if (id == m_accountId)
                return;
            try {
                open(id);
            } catch (const std::exception& error) {
                // Without a file of its own the account cannot be shown; the window
                // goes back to the signed-out file rather than vanish.
                qCritical() << "account files: cannot open the account's database:" << error.what();
                if (id)
                    openSignedOutAfterFailure();
            }
        },
        Qt::QueuedConnection);
}

void AccountWorkspace::openSignedOutAfterFailure()
{
    try {
        open(std::nullopt);
    } catch (const std::exception& error) {
        qCritical() << "account files: cannot open the signed-out database either:" << error.what();
        QCoreApplication::exit(1);
    }
}

} // namespace korvane
