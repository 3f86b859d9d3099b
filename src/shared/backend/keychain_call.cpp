#include "shared/backend/keychain_call.h"

#include "shared/backend/keychain_thread.h"

namespace korvane {

std::shared_ptr<KeychainCall> KeychainCall::start(std::function<QKeychain::Job*()> make)
{
    // Deleted from whichever thread lets go of it last, on its own thread's loop.
    std::shared_ptr<KeychainCall> call(new KeychainCall, [](KeychainCall* done) { done->deleteLater(); });
    auto run = [call, make = std::move(make)] {
        QKeychain::Job* job = make();
        job->setAutoDelete(false);
        QObject::connect(job, &QKeychain::Job::finished, job, [call](QKeychain::Job* done) {
            KeychainAnswer taken{done->error(), done->errorString(), {}};
            if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
                taken.text = read->textData();
            // The reply has been written: the job can go, on its own thread.
            done->deleteLater();
            QMetaObject::invokeMethod(call.get(), [call, taken] { call->take(taken); }, Qt::QueuedConnection);
        });
        job->start();
    };
    KeychainThread::run(std::move(run));
    return call;
}

void KeychainCall::take(const KeychainAnswer& answer)
{
    m_answer = answer;
    Q_EMIT answered();
}

} // namespace korvane
