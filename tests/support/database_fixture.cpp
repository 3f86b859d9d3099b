/*
 * Opens an in-memory database with the sync schema, then builds the query connection on it and the
 * app database on that.
 */
#include "support/database_fixture.h"

#include "features/sync/domain/power_sync_schema.h"

namespace korvane::test {

DatabaseFixture::DatabaseFixture()
    : m_sync(SyncDatabase::open(QStringLiteral(":memory:"), powerSyncSchema()))
    , m_connection(std::make_unique<QueryConnection>(*m_sync))
    , m_database(std::make_unique<KorvaneDatabase>(*m_connection))
{
}

DatabaseFixture::~DatabaseFixture() = default;

} // namespace korvane::test
