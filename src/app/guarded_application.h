#pragma once

#include <QApplication>

namespace korvane {

// The application object. An exception that a handler let through would end the
// process inside Qt's event loop; here it is logged, the user is told the action
// did not happen, and the app keeps running.
class GuardedApplication : public QApplication
{
    Q_OBJECT

public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The text shown when an action failed in a place that had no message of its own.
    static QString unexpectedFailureText();
    // How many exceptions reached the event loop so far.
    int escapedExceptions() const { return m_escapedExceptions; }

Q_SIGNALS:
    // An exception reached the event loop; tests fail on it.
    void exceptionEscaped(const QString& what);

private:
    void reportEscapedException(const char* what);

    int m_escapedExceptions = 0;
};

} // namespace korvane
