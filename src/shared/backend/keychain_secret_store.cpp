/*
 * Turns each read, write and remove into one QtKeychain job, waits for its answer up to the
 * timeout, and maps the outcome to a result or to SecretStoreUnavailable. makeJob prepares the
 * job, run starts it and awaits the answer, and fail ends an operation whose error is not
 * tolerated. On the way run and fail keep CredentialStoreStatus in step: an answer that proves the
 * store works clears the problem, silence or refusal sets it.
 */
#include "shared/backend/keychain_secret_store.h"

#include "shared/backend/credential_store_status.h"
#include "shared/backend/keychain_call.h"

#include <QDebug>

#include <qcoro/qcorosignal.h>
#include <memory>

namespace korvane {

namespace {

// Returns a maker and no job, because the job must be created on the store's thread. The maker
// runs there later, so it holds its own copies of the service, key and set-up step.
template<typename JobT>
std::function<QKeychain::Job*()> makeJob(const QString& service, const QString& key,
                                         std::function<void(JobT&)> setUp = {})
{
    return [service, key, setUp] {
        auto* job = new JobT(service);
        job->setInsecureFallback(false);
        job->setKey(key);
        if (setUp)
            setUp(*job);
        return job;
    };
}

// Runs the job `make` makes; a store that does not answer in time counts as none.
// Callers pass a named maker: a temporary of a co_await expression that needs
// destroying is not safe with every compiler.
QCoro::Task<KeychainAnswer> run(const std::function<QKeychain::Job*()>& make, std::chrono::milliseconds timeout)
{
    const std::shared_ptr<KeychainCall> call = KeychainCall::start(make);
    if (!call->answer())
        co_await qCoro(call.get(), &KeychainCall::answered, timeout);
    // The wait ends by the signal or by the timeout, and the stored answer tells which. The job is
    // not cancelled here, so a write given up on may still reach the store.
    if (!call->answer()) {
        CredentialStoreStatus::instance().setProblem(CredentialStoreStatus::missingStoreText());
        throw SecretStoreUnavailable("the credential store did not answer");
    }
    const KeychainAnswer answer = *call->answer();
    // A missing entry also proves that the store answered, so it clears the problem just as a
    // success does. Other errors are left to the caller, which passes them to fail.
    if (answer.error == QKeychain::NoError || answer.error == QKeychain::EntryNotFound)
        CredentialStoreStatus::instance().setProblem({});
    co_return answer;
}

[[noreturn]] void fail(const KeychainAnswer& answer)
{
    qWarning() << "credential store failed:" << answer.errorString;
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
    const auto make = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    const KeychainAnswer answer = co_await run(make, m_timeout);
    if (answer.error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (answer.error != QKeychain::NoError)
        fail(answer);
    co_return answer.text;
}

QCoro::Task<> KeychainSecretStore::write(QString key, QString value)
{
    // The value is captured by copy because the set-up step runs on the store's thread.
    const auto make = makeJob<QKeychain::WritePasswordJob>(m_service, key,
                                                           [value](QKeychain::WritePasswordJob& job) { job.setTextData(value); });
    const KeychainAnswer answer = co_await run(make, m_timeout);
    if (answer.error != QKeychain::NoError)
        fail(answer);
}

QCoro::Task<> KeychainSecretStore::remove(QString key)
{
    const auto make = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    const KeychainAnswer answer = co_await run(make, m_timeout);
    if (answer.error != QKeychain::NoError && answer.error != QKeychain::EntryNotFound)
        fail(answer);
}

} // namespace korvane
