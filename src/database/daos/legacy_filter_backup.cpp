/*
 * Probes for, reads and drops the table filters_backup_v20; rows() selects from it without a
 * check, so exists() must hold first, while drop() accepts a missing table.
 */
#include "database/daos/legacy_filter_backup.h"

#include "database/korvane_database.h"

namespace korvane {

bool LegacyFilterBackup::exists()
{
    return !m_db.customSelectRows(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'filters_backup_v20' LIMIT 1"))
                .isEmpty();
}

QList<ResultRow> LegacyFilterBackup::rows()
{
    return m_db.customSelectRows(QStringLiteral("SELECT * FROM filters_backup_v20"));
}

void LegacyFilterBackup::drop()
{
    m_db.customStatement(QStringLiteral("DROP TABLE IF EXISTS filters_backup_v20"));
}

} // namespace korvane
