#pragma once

#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "support/qt_printers.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <memory>

namespace korvane::test {

// A real database in memory: the sync layer's views and the app's schema, current.
class DatabaseFixture : public testing::Test
{
protected:
    DatabaseFixture();
    ~DatabaseFixture() override;

    KorvaneDatabase& db() { return *m_database; }
    SyncDatabase& sync() { return *m_sync; }

private:
    std::unique_ptr<SyncDatabase> m_sync;
    std::unique_ptr<QueryConnection> m_connection;
    std::unique_ptr<KorvaneDatabase> m_database;
};

} // namespace korvane::test
