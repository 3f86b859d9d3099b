/*
 * Runs SingleInstanceGuard over real local sockets: one guard claims a server name, and later
 * guards on that name hand it their link and learn the outcome from claim(). RunningInstance plays
 * the owner on its own thread, since a later guard blocks the test thread while it waits for the
 * answer. Messages come back through a list under a mutex, which the tests poll. The other checks
 * cover how the socket's name and directory are chosen and who may reach them.
 */
#include "features/shell/application/single_instance_guard.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMutex>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <unistd.h>

namespace korvane {
namespace {

// The running window's guard on a thread of its own, as it would be in its own
// process: a later start waits for its answer.
class RunningInstance
{
public:
    // The guard gets no parent, because moveToThread refuses an object that has one.
    explicit RunningInstance(const QString& name)
        : m_guard(new SingleInstanceGuard(name))
    {
        // The thread has to run before the blocking call below, which would otherwise wait for
        // ever for an event loop to take it.
        m_thread.start();
        m_guard->moveToThread(&m_thread);
        // Claiming on the guard's own thread keeps what it creates there served by that event
        // loop. The call blocks, so m_claim is set before the constructor returns and claim() can
        // read it without a lock.
        QMetaObject::invokeMethod(m_guard, [this] { m_claim = m_guard->claim(QString()); }, Qt::BlockingQueuedConnection);
        // The direct connection appends on the emitting thread, hence the mutex. A later start
        // made after this constructor returns finds the connection in place.
        QObject::connect(m_guard, &SingleInstanceGuard::messageReceived, m_guard, [this](const QString& message) {
            QMutexLocker lock(&m_mutex);
            m_received << message;
        }, Qt::DirectConnection);
    }

    ~RunningInstance()
    {
        // The guard is deleted on the thread it lives on, while that event loop still runs; after
        // quit() this blocking call would never return. The wait() then matters because destroying
        // a running QThread aborts the program.
        QMetaObject::invokeMethod(m_guard, [this] { delete m_guard; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    SingleInstanceGuard::Claim claim() const { return m_claim; }

    // Returns a copy taken under the lock, so the caller can compare it while messages still
    // arrive.
    QStringList received()
    {
        QMutexLocker lock(&m_mutex);
        return m_received;
    }

private:
    QThread m_thread;
    SingleInstanceGuard* m_guard;
    // Starts as Refused, so a claim that never ran cannot pass for Claimed.
    SingleInstanceGuard::Claim m_claim = SingleInstanceGuard::Claim::Refused;
    QMutex m_mutex;
    QStringList m_received;
};

class SingleInstanceGuardTest : public ::testing::Test
{
protected:
    // Gives the same name on each call within a test, which is how separate guards meet on one
    // socket.
    QString name() const { return SingleInstanceGuard::serverNameFor(runtime.path(), uint(::getuid()), QStringLiteral("/data")); }

    // A new directory for each test, so no socket is left over from another one. It outlives the
    // guards, which are locals of the test body.
    QTemporaryDir runtime;
};

TEST_F(SingleInstanceGuardTest, ALaterStartHandsItsWholeLinkToTheRunningOne)
{
    RunningInstance running(name());
    ASSERT_EQ(running.claim(), SingleInstanceGuard::Claim::Claimed);

    // A long link arrives whole; one with a line break inside stays one link.
    const QString longLink = QStringLiteral("korvane://projects/p1?note=") + QString(20000, QLatin1Char('x'));
    const QString crafted = QStringLiteral("korvane://projects/p1\nkorvane://auth?code=stolen");
    QStringList sent;
    // The empty link stands for a start without one: it is still handed over and counts as a
    // message of its own.
    for (const QString& link : {QStringLiteral("korvane://projects/p1"), QString(), longLink, crafted}) {
        SingleInstanceGuard later(name());
        EXPECT_EQ(later.claim(link), SingleInstanceGuard::Claim::HandedOver);
        sent << link;
    }
    // Waiting for at least the expected number lets a surplus message, such as a split link, end
    // the wait and fail the comparison, which also checks the order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return running.received().size() >= sent.size(); }, 20000));
    EXPECT_EQ(running.received(), sent);
}

TEST_F(SingleInstanceGuardTest, AnOversizedMessageIsDroppedWholeAndTheStartSaysSo)
{
    RunningInstance running(name());
    SingleInstanceGuard later(name());
    // The 19-character prefix takes the text past the limit even at one byte a character.
    const QString tooLong = QStringLiteral("korvane://projects/") + QString(SingleInstanceGuard::kMaxMessageBytes, QLatin1Char('x'));
    EXPECT_EQ(later.claim(tooLong), SingleInstanceGuard::Claim::Refused);

    // A peer that claims a huge length is cut off without a message.
    QLocalSocket raw;
    raw.connectToServer(name());
    ASSERT_TRUE(raw.waitForConnected(1000));
    QByteArray header(4, '\0');
    // A message starts with its length as four big-endian bytes. Only 1000 bytes follow here, so
    // the guard has to judge by the announced length and not by what has arrived.
    qToBigEndian<quint32>(quint32(SingleInstanceGuard::kMaxMessageBytes + 1), header.data());
    raw.write(header + QByteArray(1000, 'x'));
    raw.waitForBytesWritten(1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return raw.state() == QLocalSocket::UnconnectedState || !raw.waitForReadyRead(50); }, 20000));
    // Leaves time for a message to reach the list before it is checked to be empty, for the
    // refused start as well as for the raw peer.
    QTest::qWait(50);
    EXPECT_TRUE(running.received().isEmpty());
}

// Keyed on who runs it and where its data lives; kept where only this user can reach it.
TEST_F(SingleInstanceGuardTest, TheSocketIsPerUserAndDataDirectoryInAPrivatePlace)
{
    const uint me = uint(::getuid());
    // A trailing slash names the same data directory, so it must not allow a second instance;
    // another home or another user id must.
    EXPECT_EQ(SingleInstanceGuard::serverNameFor(runtime.path(), me, QStringLiteral("/home/a/.local/share/Korvane/korvane")),
              SingleInstanceGuard::serverNameFor(runtime.path(), me, QStringLiteral("/home/a/.local/share/Korvane/korvane/")));
    EXPECT_NE(SingleInstanceGuard::serverNameFor(runtime.path(), me, QStringLiteral("/home/a/.local/share/Korvane/korvane")),
              SingleInstanceGuard::serverNameFor(runtime.path(), me, QStringLiteral("/home/b/.local/share/Korvane/korvane")));
    EXPECT_NE(SingleInstanceGuard::serverNameFor(runtime.path(), me, QStringLiteral("/data")),
              SingleInstanceGuard::serverNameFor(runtime.path(), me + 1, QStringLiteral("/data")));

    const QString standard = SingleInstanceGuard::defaultServerName();
    const QFileInfo directory(QFileInfo(standard).absolutePath());
    EXPECT_EQ(directory.absoluteFilePath(), QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).absolutePath());
    EXPECT_EQ(directory.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                         | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());

    RunningInstance running(name());
    const QFileInfo socket(name());
    ASSERT_TRUE(socket.exists());
    // On Linux connecting to a socket file needs write permission on it, so these bits decide who
    // can talk to the guard.
    EXPECT_EQ(socket.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
}

// Without a usable runtime directory (an ssh session, another user's
// pre-created one) the socket goes to a directory only this user can open, never
// to the shared temp directory where another local user could take the name.
TEST_F(SingleInstanceGuardTest, WithoutAUsableRuntimeDirectoryTheSocketStaysPrivate)
{
    QTemporaryDir base;
    const QString privateRuntime = base.filePath(QStringLiteral("runtime"));
    const QString openRuntime = base.filePath(QStringLiteral("open"));
    // Not created here: socketDirectory has to make it, missing parent included.
    const QString fallback = base.filePath(QStringLiteral("data/instance"));
    ASSERT_TRUE(QDir().mkpath(privateRuntime) && QDir().mkpath(openRuntime));
    // The modes are set explicitly because those from mkpath depend on the umask.
    QFile::setPermissions(privateRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(openRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                           | QFile::WriteOther | QFile::ExeOther);
    struct Case
    {
        const char* name;
        QString runtime;
        QString expected;
    };
    const QList<Case> cases{
        {"private runtime directory", privateRuntime, privateRuntime},
        {"no runtime directory", QString(), fallback},
        {"runtime directory open to others", openRuntime, fallback},
        {"runtime directory missing", base.filePath(QStringLiteral("gone")), fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This call comes before the privacy check, as it is what creates the fallback.
        EXPECT_EQ(SingleInstanceGuard::socketDirectory(c.runtime, fallback), c.expected);
        EXPECT_TRUE(SingleInstanceGuard::isPrivateDirectory(c.expected));
    }
    // A fallback left open by someone's umask is closed before use.
    QFile::setPermissions(fallback, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    // Unlike an open runtime directory, which is passed over, an open fallback is kept and its
    // mode tightened.
    EXPECT_EQ(SingleInstanceGuard::socketDirectory(QString(), fallback), fallback);
    EXPECT_TRUE(SingleInstanceGuard::isPrivateDirectory(fallback));

    // The guard works there as anywhere.
    const QString name = SingleInstanceGuard::serverNameFor(fallback, uint(::getuid()), QStringLiteral("/data"));
    // The name must be a full path: QLocalServer puts a bare name in the shared temp directory on
    // Unix.
    EXPECT_TRUE(name.startsWith(fallback + u'/'));
    RunningInstance running(name);
    EXPECT_EQ(running.claim(), SingleInstanceGuard::Claim::Claimed);
    SingleInstanceGuard later(name);
    EXPECT_EQ(later.claim(QStringLiteral("korvane://task/1")), SingleInstanceGuard::Claim::HandedOver);
}

} // namespace
} // namespace korvane
