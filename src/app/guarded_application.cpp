#include "app/guarded_application.h"

#include "shared/widgets/app_snack.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace korvane {

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

QString GuardedApplication::unexpectedFailureText()
{
    return QStringLiteral("Не удалось выполнить действие");
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportEscapedException(error.what());
    } catch (...) {
        reportEscapedException("unknown exception");
    }
    return false;
}

void GuardedApplication::reportEscapedException(const char* what)
{
    ++m_escapedExceptions;
    qCritical() << "an exception left an event handler:" << what;
    Q_EMIT exceptionEscaped(QString::fromUtf8(what));
    // Shown once the failed handler has returned: the widget it ran in may be the
    // one that is being taken apart.
    QTimer::singleShot(0, this, [] {
        if (QWidget* window = QApplication::activeWindow())
            AppSnack::show(window, unexpectedFailureText());
    });
}

} // namespace korvane
