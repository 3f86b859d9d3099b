#pragma once

#include <QString>
#include <QStringList>

namespace korvane::test {

// Makes files read-only for as long as it lives, in a way that holds even for root:
// the immutable attribute where this process is root (file modes do not stop root),
// the file mode otherwise. lock() says whether every file could be made so.
class ReadOnlyFiles
{
public:
    ReadOnlyFiles() = default;
    ~ReadOnlyFiles();
    ReadOnlyFiles(const ReadOnlyFiles&) = delete;
    ReadOnlyFiles& operator=(const ReadOnlyFiles&) = delete;

    bool lock(const QStringList& paths);
    // Why the last lock() failed.
    QString error() const { return m_error; }

private:
    bool lockOne(const QString& path);
    void unlockOne(const QString& path);

    QStringList m_locked;
    QString m_error;
};

} // namespace korvane::test
