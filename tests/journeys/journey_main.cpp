// The journeys run the app as ./run.sh does, in a home of their own: every process
// (ctest runs one journey per process) gets fresh data, settings and runtime folders.
#include "app/guarded_application.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    home.setAutoRemove(true);
    const QString root = home.path();
    for (const char* folder : {"data", "config", "cache", "runtime"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(root + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("HOME", root.toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit().constData(), 1);
    setenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toLocal8Bit().constData(), 1);
    setenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toLocal8Bit().constData(), 1);
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No desktop credential store answers here: nothing secret is remembered.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");

    // The app's own application object: an exception that leaves a handler keeps the
    // process alive there, and fails the journey here.
    korvane::GuardedApplication app(argc, argv);
    QObject::connect(&app, &korvane::GuardedApplication::exceptionEscaped, [](const QString& what) {
        ADD_FAILURE() << "an exception left an event handler: " << what.toStdString();
    });
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    QApplication::setApplicationName(QStringLiteral("korvane"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
