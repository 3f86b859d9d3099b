#pragma once

#include <QProcess>
#include <QString>

namespace korvane::test {

// A private X server (Xvfb) for one test, on a display it picks itself.
class XvfbServer
{
public:
    ~XvfbServer();

    // Empty when it runs; else why not (Xvfb missing, or it did not start).
    QString start();
    // ":<n>".
    const QString& display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

} // namespace korvane::test
