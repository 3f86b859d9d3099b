/*
 * Sets process-wide state, so it belongs before the application object and any test.
 */
#include "support/test_environment.h"

#include <QLocale>
#include <QStandardPaths>

#include <cstdlib>
#include <ctime>

namespace korvane::test {

void pinTestEnvironment()
{
    setenv("TZ", "Europe/Berlin", 1);
    // Makes the C library take up the new TZ.
    tzset();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QStandardPaths::setTestModeEnabled(true);
    // A platform already chosen stays, which lets a child started by continueOnPlatform() keep its
    // own.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace korvane::test
