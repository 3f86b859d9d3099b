#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

// What the command line asks for: "--route=/overlay/quick-add" as a widget host
// passes it, and the message for the main window: "--quick-add" from the desktop
// entry's action, else the first plain argument as a link ("korvane://…" or a web
// address). A later start hands its message to the running window unchanged.
struct StartArguments
{
    // Quick add over whatever the window shows, as the tray's "Быстрая задача" and
    // Ctrl+Alt+Space do; an open form gets the keyboard instead.
    static inline const QString kQuickAddOption = QStringLiteral("--quick-add");

    QString route;
    QString message;

    // `arguments` with the program first, as QCoreApplication::arguments() gives them.
    static StartArguments read(const QStringList& arguments);
};

} // namespace korvane
