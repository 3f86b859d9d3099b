#include "app/main_window.h"
#include "database/open_korvane_connection.h"
#include "database/query_connection.h"
#include "features/sync/domain/power_sync_schema.h"

#include <QApplication>
#include <QDebug>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    QApplication::setApplicationName(QStringLiteral("korvane"));

    using namespace korvane;
    std::unique_ptr<SyncDatabase> syncDatabase;
    std::unique_ptr<QueryConnection> connection;
    try {
        syncDatabase = bootstrapPowerSync(powerSyncSchema());
        connection = openKorvaneConnection(*syncDatabase);
    } catch (const std::exception& error) {
        qCritical() << "start-up: cannot open the database:" << error.what();
        QMessageBox::critical(nullptr, QStringLiteral("Korvane"),
                              QStringLiteral("Не удалось открыть базу данных. Подробности записаны в журнал."));
        return 1;
    }

    MainWindow window(*connection);
    window.show();
    return QApplication::exec();
}
