#include "app/desktop_app.h"
#include "app/guarded_application.h"
#include "app/overlay_app.h"
#include "app/russian_locale.h"
#include "app/start_arguments.h"
#include "app/startup_memory_release.h"
#include "features/update/application/update_providers.h"

#include <QApplication>
#include <QDebug>
#include <QTranslator>

#include <ctime>

int main(int argc, char* argv[])
{
    korvane::returnFreedHeapTops();
    // Without TZ, glibc checks /etc/localtime again for every local-time conversion,
    // which makes reading date-time columns of long lists several times slower. The
    // zone is read once per run instead.
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
    korvane::GuardedApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    QApplication::setApplicationName(QStringLiteral("korvane"));
    QApplication::setApplicationVersion(korvane::korvaneVersion());
    // The stock widgets' own texts (menus, dialogs) in Russian, like everything else.
    const auto translator = korvane::applyRussianLocale();

    using namespace korvane;
    const StartArguments start = StartArguments::read(QApplication::arguments());
    // The quick-add overlay is a short-lived window of its own beside the main one.
    if (start.route.startsWith(QStringLiteral("/overlay")))
        return overlayMain(start.route);

    DesktopApp desktop;
    if (!desktop.start(start.message))
        return desktop.exitCode();
    return QApplication::exec();
}
