/*
 * Reads id and name pairs from the projects and labels tables into hashes through one shared
 * helper; every call queries again, as nothing is kept here.
 */
#include "database/daos/task_index_reader.h"

#include "database/korvane_database.h"

namespace korvane {

namespace {

// The statement must select the id first and the name second.
QHash<QString, QString> namesById(KorvaneDatabase& db, const QString& sql)
{
    QHash<QString, QString> names;
    db.customSelect(sql, {}, [&names](const Statement& statement) { names.insert(statement.text(0), statement.text(1)); });
    return names;
}

} // namespace

QHash<QString, QString> TaskIndexReader::projectNames()
{
    return namesById(m_db, QStringLiteral("SELECT id, name FROM projects"));
}

QHash<QString, QString> TaskIndexReader::labelNames()
{
    return namesById(m_db, QStringLiteral("SELECT id, name FROM labels"));
}

} // namespace korvane
