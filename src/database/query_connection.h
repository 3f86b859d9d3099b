#pragma once

#include <QObject>

namespace korvane {

class Connection;
class SyncDatabase;

// The connection the database object and its data access objects share. It runs
// every statement on the sync layer's connection and passes on the tables the
// sync layer reports as changed.
class QueryConnection : public QObject
{
    Q_OBJECT

public:
    explicit QueryConnection(SyncDatabase& database);

    Connection& connection();
    SyncDatabase& syncDatabase() { return m_database; }

Q_SIGNALS:
    void tablesUpdated(const QStringList& tables);

private:
    SyncDatabase& m_database;
};

} // namespace korvane
