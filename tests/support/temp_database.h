#pragma once

#include <QString>
#include <QTemporaryDir>

namespace korvane::test {

// A fresh directory per test for files that must live on disk (reopen, WAL).
class TempDatabaseDir
{
public:
    QString path(const QString& name = QStringLiteral("dunmarsh.sqlite")) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Runs the event loop until queued notifications have been delivered.
void drainEvents();

} // namespace korvane::test
