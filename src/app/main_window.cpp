#include "app/main_window.h"

#include "database/query_connection.h"
#include "database/sync/sync_database.h"

#include <QLabel>

namespace korvane {

MainWindow::MainWindow(QueryConnection& connection, QWidget* parent)
    : QMainWindow(parent)
    , m_connection(connection)
{
    setWindowTitle(QStringLiteral("Korvane"));
    resize(1100, 720);
    auto* placeholder = new QLabel(QStringLiteral("Korvane"), this);
    placeholder->setObjectName(QStringLiteral("placeholder"));
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setToolTip(connection.syncDatabase().path());
    setCentralWidget(placeholder);
}

} // namespace korvane
