/*
 * Builds a window whose whole content is one centred label.
 */
#include "app/main_window.h"

#include "shared/providers/database_providers.h"

#include <QLabel>

namespace korvane {

MainWindow::MainWindow(ProviderScope& scope, QWidget* parent)
    : QMainWindow(parent)
    , m_scope(scope)
{
    setWindowTitle(QStringLiteral("Korvane"));
    resize(1100, 720);
    auto* placeholder = new QLabel(QStringLiteral("Korvane"), this);
    placeholder->setObjectName(QStringLiteral("placeholder"));
    placeholder->setAlignment(Qt::AlignCenter);
    // The window takes ownership of its central widget, so the label is deleted with it.
    setCentralWidget(placeholder);
}

} // namespace korvane
