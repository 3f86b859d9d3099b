#include "shared/backend/keychain_secret_store.h"
#include "support/await_task.h"
#include "support/private_session_bus.h"
#include "support/run_on_platform.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QEventLoop>
#include <QProcessEnvironment>
#include <QTimer>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

const char* const kLateKeyringChild = "KORVANE_LATE_KEYRING_CHILD";
constexpr std::chrono::milliseconds kGiveUpAfter{300};
constexpr int kAnswerAfterMs = 1500;

// A Secret Service that takes its time, as a locked keyring does while its unlock
// prompt waits for the person: every call is refused, but only after a while.
class SlowKeyring : public QDBusVirtualObject
{
public:
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        ++calls;
        message.setDelayedReply(true);
        QTimer::singleShot(kAnswerAfterMs, this, [this, message, connection] {
            QDBusConnection(connection).send(message.createErrorReply(
                QStringLiteral("org.freedesktop.Secret.Error.IsLocked"), QStringLiteral("the keyring is locked")));
            ++answered;
        });
        return true;
    }

    int calls = 0;
    int answered = 0;
};

// Runs in a process of its own whose session bus is the test's, so that the
// credential store library meets the slow keyring and nothing else.
void readFromASlowKeyring()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    SlowKeyring keyring;
    ASSERT_TRUE(bus.registerVirtualObject(QStringLiteral("/"), &keyring, QDBusConnection::SubPath));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.secrets")));

    KeychainSecretStore impatient(QStringLiteral("Korvane tests"), kGiveUpAfter);
    EXPECT_THROW(await(impatient.read(QStringLiteral("session"))), SecretStoreUnavailable);
    if (keyring.calls == 0)
        GTEST_SKIP() << "the credential store library does not use the Secret Service here";
    EXPECT_EQ(keyring.answered, 0) << "the keyring answered before the wait was over";

    // A later read that waits long enough: its answers come after the first read's
    // late ones, which therefore land meanwhile in a job nobody waits for.
    KeychainSecretStore patient(QStringLiteral("Korvane tests"), std::chrono::seconds(60));
    EXPECT_THROW(await(patient.read(QStringLiteral("session"))), SecretStoreUnavailable);
    QEventLoop settle;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &settle, [&] {
        if (keyring.answered == keyring.calls)
            settle.quit();
    });
    poll.start(20);
    settle.exec();
    EXPECT_GT(keyring.answered, 0);
}

// A keyring that answers after the store gave up writes its answer into a job that
// must still be there: the process goes on unharmed, and the answer changes nothing.
TEST(KeychainLateAnswerTest, AnAnswerAfterTheTimeOutLandsInAJobThatStillLives)
{
    if (qEnvironmentVariableIsSet(kLateKeyringChild)) {
        readFromASlowKeyring();
        return;
    }
    PrivateSessionBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "dbus-daemon is not installed";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    environment.insert(QString::fromLatin1(kLateKeyringChild), QStringLiteral("1"));
    for (const char* desktop : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        environment.remove(QString::fromLatin1(desktop));
    test::runTestInAChildProcess(environment);
}

} // namespace
} // namespace korvane::test
