/*
 * Downloads files from a small HTTP server in the same process and checks both the outcome and
 * what is left on disk. A test registers a file with serve(), download() turns its path into a URL
 * and waits for the repository, and the call ends in a local path or in one of two errors:
 * UpdateIntegrityError for content that does not match, UpdateFetchError for a failed transfer or
 * a refused address. The manifest address points at the same server, because the repository ties
 * downloads to the manifest's host.
 */
#include "features/update/application/update_repository.h"
#include "features/update/domain/update_integrity_error.h"

#include "support/await_task.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// One file the test server hands out.
struct ServedFile
{
    QByteArray body;
    qint64 declaredLength = -1; // -1: the body's length
    int chunkDelayMs = 0;       // above 0: one 64-byte chunk per delay
};

// A bare HTTP/1.1 server on a loopback port that serves files by path, whole, cut
// short or trickling.
class InstallerServer : public QObject
{
public:
    InstallerServer()
    {
        // Port 0 lets the system pick a free port, so url() gives a usable address only after this
        // call.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onReadable(socket); });
        });
    }

    void serve(const QString& path, ServedFile file) { m_files.insert(path, std::move(file)); }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path); }

private:
    void onReadable(QTcpSocket* socket)
    {
        // A request may arrive in pieces. They are gathered per socket, and the answer waits for
        // the blank line that ends the headers.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // For "GET /files/a.deb?token=abc HTTP/1.1" the second word is the target, and cutting it
        // at the question mark leaves "/files/a.deb", the key used in serve().
        const QString target = QString::fromUtf8(buffer.split(' ').value(1));
        const QString path = target.section(QLatin1Char('?'), 0, 0);
        if (!m_files.contains(path)) {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        const ServedFile file = m_files.value(path);
        // A declared length above the body's size makes the client see the connection close too
        // early.
        const qint64 length = file.declaredLength < 0 ? file.body.size() : file.declaredLength;
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(length) + "\r\n\r\n");
        if (file.chunkDelayMs <= 0) {
            socket->write(file.body);
            // Qt closes the socket only after the pending bytes have been written, so the body
            // still goes out whole.
            socket->disconnectFromHost();
            return;
        }
        // A child of the socket, so the sending stops when the socket is deleted.
        auto* timer = new QTimer(socket);
        // Shared, because the handler is a const lambda that still has to move the position on
        // with each tick.
        auto offset = std::make_shared<qint64>(0);
        connect(timer, &QTimer::timeout, socket, [socket, timer, offset, body = file.body] {
            // mid() stops at the end of the body, so the last chunk may be shorter than 64 bytes.
            socket->write(body.mid(*offset, 64));
            *offset += 64;
            if (*offset >= body.size()) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
        timer->start(file.chunkDelayMs);
    }

    QTcpServer m_server;
    QHash<QString, ServedFile> m_files;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// Gives lowercase hex; the first download test passes it in uppercase on purpose.
QString sha256Of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

class DownloadTest : public ::testing::Test
{
protected:
    DownloadTest()
        : m_installer(QByteArray(300 * 1024, 'k') + "korvane")
    {
        UpdateRepositoryOptions options;
        // Short, so that the trickling case ends soon; the other downloads have to finish within
        // it too.
        options.downloadTimeout = std::chrono::milliseconds(1500);
        m_repository = std::make_unique<UpdateRepository>(QUrl(m_server.url(QStringLiteral("/manifest-windows.json"))),
                                                          QStringLiteral("1.0.0"), options);
    }

    // Waits for the download and lets its errors out as exceptions. An empty digest or size stands
    // for a manifest that does not give it.
    QString download(const QString& path, std::optional<QString> digest, std::optional<qint64> size)
    {
        return test::await(m_repository->downloadArtifact(m_server.url(path), std::move(digest), size,
                                                          [this](qint64 received, qint64 total) {
                                                              m_lastProgress = {received, total};
                                                          }));
    }

    // The directory holds nothing: no target, no partial file.
    void expectNothingLeft()
    {
        // Hidden files are listed too, so a partial file under a dotted name would not go
        // unnoticed.
        const QDir directory(m_repository->downloadDirectory());
        EXPECT_TRUE(directory.entryList(QDir::Files | QDir::Hidden).isEmpty()) << directory.entryList().join(',').toStdString();
    }

    // Declared before m_repository, so the server is destroyed after it.
    InstallerServer m_server;
    QByteArray m_installer;
    std::unique_ptr<UpdateRepository> m_repository;
    std::pair<qint64, qint64> m_lastProgress{0, 0};
};

TEST_F(DownloadTest, AGoodFileLandsUnderTheAppsOwnNameInAPrivateDirectory)
{
    m_server.serve(QStringLiteral("/files/Setup-1.5.DEB"), {m_installer});
    // The query must not end up in the file's type, and the uppercase digest must match regardless
    // of case.
    const QString path = download(QStringLiteral("/files/Setup-1.5.DEB?token=abc"), sha256Of(m_installer).toUpper(),
                                  m_installer.size());

    // Only the type is taken from the address, in lowercase; the rest of the server's file name is
    // not used.
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("korvane_update.deb"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(m_repository->downloadDirectory()).absoluteFilePath());
    // The file must sit in a directory of its own, not directly in the shared temporary one, and
    // group and others get no rights on that directory.
    EXPECT_NE(QFileInfo(path).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    const QFileDevice::Permissions others = QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup;
    EXPECT_EQ(QFileInfo(m_repository->downloadDirectory()).permissions() & others, QFileDevice::Permissions());
    EXPECT_EQ(UpdateRepository::sha256OfFile(path), sha256Of(m_installer));
    EXPECT_EQ(m_lastProgress.second, m_installer.size());
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
    EXPECT_NO_THROW(m_repository->verifyDownloaded(path, sha256Of(m_installer), m_installer.size()));
}

TEST_F(DownloadTest, ASecondDownloadReplacesTheFirst)
{
    m_server.serve(QStringLiteral("/a.deb"), {QByteArray("first")});
    m_server.serve(QStringLiteral("/b.deb"), {m_installer});
    const QString first = download(QStringLiteral("/a.deb"), sha256Of("first"), std::nullopt);
    const QString second = download(QStringLiteral("/b.deb"), sha256Of(m_installer), std::nullopt);
    // Both addresses end in .deb and so lead to the same local name. The digest check then shows
    // that the second file's content took its place.
    EXPECT_EQ(first, second);
    EXPECT_EQ(UpdateRepository::sha256OfFile(second), sha256Of(m_installer));
}

TEST_F(DownloadTest, BadFilesLeaveNothingBehind)
{
    struct Case
    {
        const char* name;
        ServedFile file;
        std::optional<QString> digest;
        std::optional<qint64> size;
        // UpdateIntegrityError rather than a fetch failure; none: either (a cut
        // connection may end as a short body that the digest then refuses).
        std::optional<bool> integrity;
    };
    const QString good = sha256Of(m_installer);
    // The cut connection sends 1000 of 307207 declared bytes. The trickling one needs 4801 chunks
    // at 50 ms each, about 240 seconds against a limit of 1.5.
    const Case cases[] = {
        {"wrong hash, right size", {m_installer}, sha256Of("other"), m_installer.size(), true},
        {"no digest in the manifest", {m_installer}, std::nullopt, m_installer.size(), true},
        {"shorter than the manifest says", {m_installer.left(1000)}, good, m_installer.size(), true},
        {"longer than the manifest says", {m_installer}, good, 1000, true},
        {"connection cut before the declared length", {m_installer.left(1000), m_installer.size()}, good, std::nullopt, std::nullopt},
        {"trickling past the time limit", {m_installer, -1, 50}, good, m_installer.size(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.serve(QStringLiteral("/setup.deb"), c.file);
        try {
            download(QStringLiteral("/setup.deb"), c.digest, c.size);
            ADD_FAILURE() << "the download was accepted";
        } catch (const UpdateIntegrityError&) {
            // With no expectation, value_or(true) here and value_or(false) below let both kinds of
            // error pass. A set value makes exactly one of the two handlers fail.
            EXPECT_TRUE(c.integrity.value_or(true));
        } catch (const UpdateFetchError&) {
            EXPECT_FALSE(c.integrity.value_or(false));
        }
        // Checked after each case, so leftovers are blamed on the case that made them.
        expectNothingLeft();
    }
}

TEST_F(DownloadTest, RefusesAddressesItDoesNotTrust)
{
    m_server.serve(QStringLiteral("/setup.deb"), {m_installer});
    const QString digest = sha256Of(m_installer);
    const QString addresses[] = {
        QStringLiteral("http://updates.example.com/setup.deb"),    // not https
        QStringLiteral("https://elsewhere.example.com/setup.deb"), // not the manifest's host
        m_server.url(QStringLiteral("/setup.sh")),                  // not an installer type
        m_server.url(QStringLiteral("/")),                          // no file name at all
    };
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.toStdString());
        // Calls the repository directly, since download() would put the test server's address in
        // front.
        EXPECT_THROW(test::await(m_repository->downloadArtifact(address, digest, std::nullopt, {})), UpdateFetchError);
    }
}

TEST_F(DownloadTest, AFileChangedAfterTheDownloadFailsTheCheckBeforeOpening)
{
    m_server.serve(QStringLiteral("/setup.deb"), {m_installer});
    const QString path = download(QStringLiteral("/setup.deb"), sha256Of(m_installer), m_installer.size());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Overwrites one byte and keeps the size at 307207, so only the digest can reveal the
        // change. The enclosing block closes the file, which flushes the write before the check.
        file.seek(10);
        file.write("X");
    }
    EXPECT_THROW(m_repository->verifyDownloaded(path, sha256Of(m_installer), m_installer.size()), UpdateIntegrityError);
    QFile::remove(path);
    // A file that is gone counts as a fetch failure and not as bad content. So does the path
    // below, which has the right file name but lies outside the download directory.
    EXPECT_THROW(m_repository->verifyDownloaded(path, sha256Of(m_installer), m_installer.size()), UpdateFetchError);
    EXPECT_THROW(m_repository->verifyDownloaded(QDir::tempPath() + QStringLiteral("/korvane_update.deb"),
                                                sha256Of(m_installer), std::nullopt),
                 UpdateFetchError);
}

TEST(UpdateIntegrityErrorTest, TextNamesBothSidesAndSizes)
{
    // The arguments are the expected and actual digest, then the expected and actual size. A
    // marker constant takes the place of a digest that was not compared or not given, and an
    // absent size prints as null.
    const UpdateIntegrityError sized(QStringLiteral("ab"), UpdateIntegrityError::kSizeMismatch, 10, 7);
    EXPECT_EQ(sized.text(), QStringLiteral("UpdateIntegrityException(expected=ab, actual=<size-mismatch>, expectedSize=10, actualSize=7)"));
    const UpdateIntegrityError unsized(UpdateIntegrityError::kDigestMissing, QStringLiteral("cd"), std::nullopt, 3);
    EXPECT_EQ(unsized.text(), QStringLiteral("UpdateIntegrityException(expected=<sha256-not-provided>, actual=cd, expectedSize=null, actualSize=3)"));
}

} // namespace
} // namespace korvane
