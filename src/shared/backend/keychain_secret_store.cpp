#include "shared/backend/keychain_secret_store.h"

#include "shared/backend/credential_store_status.h"

#include <QDebug>

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <memory>

namespace korvane {

namespace {

struct LaterDeleter
{
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};

template<typename JobT>
std::unique_ptr<JobT, LaterDeleter> makeJob(const QString& service, const QString& key)
{
    std::unique_ptr<JobT, LaterDeleter> job(new JobT(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Runs the job; a store that does not answer in time counts as none.
QCoro::Task<QKeychain::Error> run(QKeychain::Job& job, std::chrono::milliseconds timeout)
{
    job.start();
    const auto finished = co_await qCoro(&job, &QKeychain::Job::finished, timeout);
    if (!finished) {
        CredentialStoreStatus::instance().setProblem(CredentialStoreStatus::missingStoreText());
        throw SecretStoreUnavailable("the credential store did not answer");
    }
    const QKeychain::Error error = job.error();
    if (error == QKeychain::NoError || error == QKeychain::EntryNotFound)
        CredentialStoreStatus::instance().setProblem({});
    co_return error;
}

[[noreturn]] void fail(const QKeychain::Job& job)
{
    qWarning() << "credential store failed:" << job.errorString();
    CredentialStoreStatus::instance().setProblem(CredentialStoreStatus::missingStoreText());
    throw SecretStoreUnavailable("the credential store refused the request");
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, std::chrono::milliseconds timeout)
    : m_service(std::move(service))
    , m_timeout(timeout)
{
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    const QKeychain::Error error = co_await run(*job, m_timeout);
    if (error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (error != QKeychain::NoError)
        fail(*job);
    co_return job->textData();
}

QCoro::Task<> KeychainSecretStore::write(QString key, QString value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    if (co_await run(*job, m_timeout) != QKeychain::NoError)
        fail(*job);
}

QCoro::Task<> KeychainSecretStore::remove(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    const QKeychain::Error error = co_await run(*job, m_timeout);
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
        fail(*job);
}

} // namespace korvane
