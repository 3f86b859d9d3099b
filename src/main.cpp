#include "app/main_window.h"
#include "database/korvane_database.h"
#include "database/open_korvane_connection.h"
#include "database/query_connection.h"
#include "features/auth/application/backend_startup.h"
#include "features/sync/domain/power_sync_schema.h"
#include "shared/providers/database_providers.h"
#include "shared/util/user_facing_error.h"

#include <QApplication>
#include <QDebug>
#include <QMessageBox>

#include <ctime>

namespace {

void showStartupFailure(const QString& message)
{
    QMessageBox::critical(nullptr, QStringLiteral("Korvane"), message);
}

} // namespace

int main(int argc, char* argv[])
{
    // Without TZ, glibc checks /etc/localtime again for every local-time conversion,
    // which makes reading date-time columns of long lists several times slower. The
    // zone is read once per run instead.
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    QApplication::setApplicationName(QStringLiteral("korvane"));

    using namespace korvane;
    // The backend client comes first: the data access objects read the signed-in
    // user from it. The stored session is restored in the background.
    std::unique_ptr<BackendRuntime> backend;
    try {
        backend = BackendRuntime::start();
    } catch (const std::exception& error) {
        qCritical() << "start-up: the backend settings were refused:" << error.what();
        showStartupFailure(QStringLiteral("Неверный адрес сервера в настройках. Подробности записаны в журнал."));
        return 1;
    }

    std::unique_ptr<SyncDatabase> syncDatabase;
    std::unique_ptr<QueryConnection> connection;
    std::unique_ptr<KorvaneDatabase> database;
    try {
        syncDatabase = bootstrapPowerSync(powerSyncSchema());
        connection = openKorvaneConnection(*syncDatabase);
        database = std::make_unique<KorvaneDatabase>(*connection);
        // Bring the file to the current schema before the first screen reads it.
        database->connection();
    } catch (const UserFacingError& error) {
        qCritical() << "start-up: the database was refused:" << error.what();
        showStartupFailure(error.message());
        return 1;
    } catch (const std::exception& error) {
        qCritical() << "start-up: cannot open the database:" << error.what();
        showStartupFailure(QStringLiteral("Не удалось открыть базу данных. Подробности записаны в журнал."));
        return 1;
    }

    ProviderScope scope;
    scope.overrideWithValue(powerSyncProvider, syncDatabase.get());
    scope.overrideWithValue(databaseProvider, database.get());

    MainWindow window(scope);
    window.show();
    return QApplication::exec();
}
