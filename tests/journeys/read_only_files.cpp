/*
 * Write-protects a list of files and lifts the protection again on destruction. lock() records a
 * path in m_locked only once its file is protected, so the destructor undoes just those, even
 * after a lock() that stopped halfway. Both directions choose their means by the effective user
 * id, which must therefore stay the same in between.
 */
#include "read_only_files.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace korvane::test {

namespace {

bool setImmutable(const QString& path, bool immutable, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // The flags just read go back with one bit changed, so the file's other attributes
        // survive.
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // errno is read before close(), which may overwrite it.
    if (!done)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return done;
}

} // namespace

ReadOnlyFiles::~ReadOnlyFiles()
{
    for (const QString& path : std::as_const(m_locked))
        unlockOne(path);
}

bool ReadOnlyFiles::lock(const QStringList& paths)
{
    // If the second of three paths fails, the first stays locked and the third is never tried.
    for (const QString& path : paths) {
        if (!lockOne(path))
            return false;
        m_locked << path;
    }
    return true;
}

bool ReadOnlyFiles::lockOne(const QString& path)
{
    if (::geteuid() != 0) {
        if (QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther))
            return true;
        m_error = QStringLiteral("chmod failed on ") + path;
        return false;
    }
    QString reason;
    if (setImmutable(path, true, &reason))
        return true;
    m_error = QStringLiteral("the immutable attribute could not be set on ") + path + QStringLiteral(": ") + reason;
    return false;
}

void ReadOnlyFiles::unlockOne(const QString& path)
{
    if (::geteuid() != 0) {
        // The earlier mode is not kept: a file that was 0644 ends as 0600.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return;
    }
    QString ignored;
    setImmutable(path, false, &ignored);
}

} // namespace korvane::test
