#include "database/migration/korvane_migration.h"

#include "database/korvane_database.h"
#include "database/migration/local_read_indexes.h"
#include "database/migration/migration_steps.h"
#include "database/migration/newer_schema_error.h"
#include "database/migration/null_default_repair.h"
#include "database/sqlite/connection.h"
#include "database/sqlite/database_error.h"
#include "database/sqlite/schema_objects.h"
#include "database/sqlite/statement.h"

#include <QDebug>

#include <sqlite3.h>

namespace korvane {

namespace {

const QString kStepSavepoint = QStringLiteral("korvane_schema_step");

void rollBack(Connection& connection, bool nested)
{
    try {
        if (nested) {
            connection.execute(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(kStepSavepoint));
        } else if (connection.inTransaction()) {
            connection.execute(QStringLiteral("ROLLBACK"));
        }
    } catch (const DatabaseError& error) {
        qWarning() << "database: rolling back a schema step failed:" << error.what();
    }
}

// Runs `body` as one unit: all of it or nothing. At the top level the write lock
// is taken up front, so a second window migrating the same file waits for this
// one instead of failing half-way; inside an open transaction a savepoint does.
template<typename Body>
void atomically(Connection& connection, Body body)
{
    const bool nested = connection.inTransaction();
    connection.execute(nested ? QStringLiteral("SAVEPOINT %1").arg(kStepSavepoint) : QStringLiteral("BEGIN IMMEDIATE"));
    try {
        body();
        connection.execute(nested ? QStringLiteral("RELEASE %1").arg(kStepSavepoint) : QStringLiteral("COMMIT"));
    } catch (...) {
        rollBack(connection, nested);
        throw;
    }
}

} // namespace

KorvaneMigration::KorvaneMigration(KorvaneDatabase& database, Connection& connection)
    : m_connection(connection)
    , m_migrator(database, connection)
{
}

void KorvaneMigration::run()
{
    const int version = userVersion();
    if (version > KorvaneDatabase::kSchemaVersion) {
        // Nothing is written: the newer build that made the file must find it as it left it.
        qWarning() << "database: the file has schema version" << version << "but this build knows only up to"
                   << KorvaneDatabase::kSchemaVersion << "- refusing to open it, nothing was changed";
        throw NewerSchemaError(version, KorvaneDatabase::kSchemaVersion);
    }
    if (version < 0) {
        qWarning() << "database: the file has an invalid schema version" << version << "- refusing to open it";
        throw DatabaseError(SQLITE_CORRUPT, QStringLiteral("invalid schema version %1").arg(version));
    }
    if (version == 0)
        onCreate();
    else if (version < KorvaneDatabase::kSchemaVersion)
        onUpgrade(version);
    beforeOpen();
}

void KorvaneMigration::onCreate()
{
    try {
        atomically(m_connection, [this] {
            if (userVersion() != 0)
                return; // another window created the schema meanwhile
            // A synced name already stands as the sync layer's view, so only the
            // local-only tables are created; a file without views gets all of them.
            m_migrator.createAllTables();
            setUserVersion(KorvaneDatabase::kSchemaVersion);
        });
    } catch (const DatabaseError& error) {
        qWarning() << "database: creating the schema failed, the file stays new:" << error.what();
        throw DatabaseError(error.extendedCode(), QStringLiteral("creating the schema failed: %1").arg(error.message()),
                            error.sql());
    }
}

void KorvaneMigration::onUpgrade(int fileVersion)
{
    qInfo() << "database: upgrading the schema from version" << fileVersion << "to" << KorvaneDatabase::kSchemaVersion;
    for (const MigrationStep& step : migrationSteps()) {
        if (step.version > fileVersion)
            runStep(step);
    }
}

// Each step commits together with its version number, so a failure leaves no half
// of it behind and the next start resumes at that step.
void KorvaneMigration::runStep(const MigrationStep& step)
{
    try {
        atomically(m_connection, [this, &step] {
            if (userVersion() >= step.version)
                return; // another window on the same file ran it meanwhile
            step.apply(m_migrator);
            setUserVersion(step.version);
        });
    } catch (const DatabaseError& error) {
        qWarning() << "database: schema upgrade step" << step.version << "failed and was rolled back; the file stays at version"
                   << step.version - 1 << "and the next start tries again:" << error.what();
        throw DatabaseError(error.extendedCode(),
                            QStringLiteral("schema upgrade to version %1 failed: %2").arg(step.version).arg(error.message()),
                            error.sql());
    }
}

void KorvaneMigration::beforeOpen()
{
    // The schema is read once for every check below.
    const SchemaObjects objects = SchemaObjects::read(m_connection);
    ensureLocalReadIndexes(m_connection, objects);
    repairNullDefaults(m_migrator, m_connection, objects);
}

int KorvaneMigration::userVersion()
{
    Statement query(m_connection, QStringLiteral("PRAGMA user_version"));
    query.step();
    return int(query.integer(0));
}

void KorvaneMigration::setUserVersion(int version)
{
    m_connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

} // namespace korvane
