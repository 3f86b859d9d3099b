#pragma once

#include "database/schema/table.h"

#include <QList>

namespace korvane {

class KorvaneDatabase;

// The saved filters an older schema left parked in "filters_backup_v20", read once
// and dropped.
class LegacyFilterBackup
{
public:
    explicit LegacyFilterBackup(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    bool exists();
    // Every row by column name.
    QList<ResultRow> rows();
    void drop();

private:
    KorvaneDatabase& m_db;
};

} // namespace korvane
