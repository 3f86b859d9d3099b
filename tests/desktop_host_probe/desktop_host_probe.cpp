// The desktop integration over the real Qt desktop host, as the app attaches it, in a
// process of its own so that it runs on the X display the test gives it. It prints
// whether a tray was put up and whether closing the window would end the app.

#include "app/app_icon.h"
#include "features/desktop_tray/application/desktop_integration.h"
#include "features/desktop_tray/presentation/qt_desktop_host.h"

#include <QApplication>
#include <QTextStream>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(korvane::korvaneAppIcon());
    QWidget window;
    window.resize(320, 240);
    window.show();
    korvane::QtDesktopHost host([&window]() -> QWidget* { return &window; });
    korvane::DesktopIntegration integration(host, {[] {}, [] {}});
    integration.attach();
    const bool closes = host.closeRequested ? host.closeRequested() : true;
    QTextStream out(stdout);
    out << "tray " << (host.hasTray() ? 1 : 0) << '\n' << "close-quits " << (closes ? 1 : 0) << '\n';
    out.flush();
    integration.detach();
    return 0;
}
