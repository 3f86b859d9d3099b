#pragma once

#include <QObject>

#include <memory>

namespace korvane {

class Connection;
class SyncDatabase;
class TableChangeWatcher;

// The connection the database object and its data access objects share. It runs
// every statement on the sync layer's connection and passes on the tables the
// sync layer reports as changed, and those other connections on the file changed.
class QueryConnection : public QObject
{
    Q_OBJECT

public:
    explicit QueryConnection(SyncDatabase& database);
    ~QueryConnection() override;

    Connection& connection();
    SyncDatabase& syncDatabase() { return m_database; }
    TableChangeWatcher& changeWatcher() { return *m_changeWatcher; }

Q_SIGNALS:
    void tablesUpdated(const QStringList& tables);

private:
    SyncDatabase& m_database;
    std::unique_ptr<TableChangeWatcher> m_changeWatcher;
};

} // namespace korvane
