#pragma once

#include <QObject>
#include <QString>

#include <qt6keychain/keychain.h>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

// What a credential store job said when it finished.
struct KeychainAnswer
{
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

// One credential store job, made and run on the credential store's thread
// (KeychainThread) and answered on the thread that asked for it. The store's reply
// writes into the job, so the job lives until it has answered, however late (a
// keyring whose unlock prompt the person answers slowly): one whose asker has given
// up deletes itself at its answer, which nobody reads.
class KeychainCall : public QObject
{
    Q_OBJECT

public:
    // Makes the job with `make` on the store's thread and starts it there.
    static std::shared_ptr<KeychainCall> start(std::function<QKeychain::Job*()> make);

    const std::optional<KeychainAnswer>& answer() const { return m_answer; }

Q_SIGNALS:
    void answered();

private:
    KeychainCall() = default;
    void take(const KeychainAnswer& answer);

    std::optional<KeychainAnswer> m_answer;
};

} // namespace korvane
