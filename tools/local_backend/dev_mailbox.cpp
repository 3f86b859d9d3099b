/*
 * Keeps sent codes in memory per address, optionally echoing each to the console, and makes the
 * key file for the mailbox. send and messages both lower-case the address, so its spelling does
 * not split the list.
 */
#include "local_backend/dev_mailbox.h"

#include "local_backend/secret_hasher.h"

#include <QFile>
#include <QJsonObject>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace korvane {

void DevMailbox::send(const QString& email, const QString& type, const QString& code, const QString& link)
{
    const QString address = email.toLower();
    m_messages[address].append({type, code, link, QDateTime::currentDateTimeUtc()});
    if (!m_showOnConsole)
        return;
    const QString line = QStringLiteral("[mailbox] %1 code for %2: %3  (link: %4)\n").arg(type, address, code, link);
    std::fputs(line.toUtf8().constData(), stdout);
    // Flushed at once, since stdout is buffered when it goes to a pipe or file and the code would
    // show up late.
    std::fflush(stdout);
}

QString DevMailbox::writeKeyFile(const QString& path)
{
    const QString key = SecretHasher::randomToken(32);
    // Made afresh with owner-only rights, so no one else ever holds it open.
    QFile::remove(path);
    // O_EXCL makes the open fail if something has appeared at the path since the removal, and the
    // mode applies from creation, before the key is written.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (descriptor < 0) {
        std::fprintf(stderr, "cannot write the mailbox key to %s\n", qPrintable(path));
        return {};
    }
    const QByteArray bytes = key.toLatin1();
    // A short write counts as a failure, and the caller gets an empty key just as when the open
    // fails.
    const bool written = ::write(descriptor, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(descriptor);
    return written ? key : QString();
}

QJsonArray DevMailbox::messages(const QString& email) const
{
    // An address without messages gives an empty array, and looking it up adds no entry.
    QJsonArray list;
    for (const Message& message : m_messages.value(email.toLower())) {
        list.append(QJsonObject{{"type", message.type},
                                {"code", message.code},
                                {"sent_at", message.sentAt.toString(Qt::ISODateWithMs)},
                                {"link", message.link}});
    }
    return list;
}

} // namespace korvane
