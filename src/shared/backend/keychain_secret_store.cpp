#include "shared/backend/keychain_secret_store.h"

#include "shared/backend/credential_store_status.h"

#include <QDebug>

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <memory>

namespace korvane {

namespace {

// What a job said when it finished, taken at its signal: the job itself may be
// gone by the time the waiting coroutine runs again.
struct KeychainAnswer
{
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

template<typename JobT>
JobT* makeJob(const QString& service, const QString& key)
{
    auto* job = new JobT(service);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Holds a job for the one who waits for it. The credential store's reply writes into
// the job, so it lives until it has answered, however late (a keyring whose unlock
// prompt the person answers slowly): one given up on deletes itself at its answer,
// which nobody reads.
class HeldJob
{
public:
    explicit HeldJob(QKeychain::Job* job)
        : m_job(job)
        , m_state(std::make_shared<State>())
    {
        QObject::connect(job, &QKeychain::Job::finished, job, [state = m_state](QKeychain::Job* done) {
            KeychainAnswer taken{done->error(), done->errorString(), {}};
            if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
                taken.text = read->textData();
            state->answer = std::move(taken);
            if (state->givenUp)
                done->deleteLater();
        });
    }
    HeldJob(const HeldJob&) = delete;
    HeldJob& operator=(const HeldJob&) = delete;

    ~HeldJob()
    {
        if (m_state->answer)
            m_job->deleteLater();
        else
            m_state->givenUp = true;
    }

    QKeychain::Job* job() const { return m_job; }
    const std::optional<KeychainAnswer>& answer() const { return m_state->answer; }

private:
    struct State
    {
        std::optional<KeychainAnswer> answer;
        bool givenUp = false;
    };

    QKeychain::Job* m_job;
    std::shared_ptr<State> m_state;
};

// Runs the job; a store that does not answer in time counts as none.
QCoro::Task<KeychainAnswer> run(QKeychain::Job* started, std::chrono::milliseconds timeout)
{
    const HeldJob held(started);
    held.job()->start();
    if (!held.answer())
        co_await qCoro(held.job(), &QKeychain::Job::finished, timeout);
    if (!held.answer()) {
        CredentialStoreStatus::instance().setProblem(CredentialStoreStatus::missingStoreText());
        throw SecretStoreUnavailable("the credential store did not answer");
    }
    const KeychainAnswer answer = *held.answer();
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
    const KeychainAnswer answer = co_await run(makeJob<QKeychain::ReadPasswordJob>(m_service, key), m_timeout);
    if (answer.error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (answer.error != QKeychain::NoError)
        fail(answer);
    co_return answer.text;
}

QCoro::Task<> KeychainSecretStore::write(QString key, QString value)
{
    auto* job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    const KeychainAnswer answer = co_await run(job, m_timeout);
    if (answer.error != QKeychain::NoError)
        fail(answer);
}

QCoro::Task<> KeychainSecretStore::remove(QString key)
{
    const KeychainAnswer answer = co_await run(makeJob<QKeychain::DeletePasswordJob>(m_service, key), m_timeout);
    if (answer.error != QKeychain::NoError && answer.error != QKeychain::EntryNotFound)
        fail(answer);
}

} // namespace korvane
