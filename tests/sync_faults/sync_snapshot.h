#pragma once

#include "shared/backend/backend_client.h"
#include "support/local_backend_process.h"
#include "support/sync_device.h"

#include <QJsonArray>
#include <QStringList>

#include <memory>

namespace korvane::test {

// The columns compared between a device and the server, per table.
struct SnapshotTable
{
    QString name;
    QStringList columns;
};

// The synced tables the fault tests write and compare.
const QList<SnapshotTable>& snapshotTables();

// One text line per row ("id|col=value|…", sorted), the same for a device's view
// and the server's answer, so that the two compare as lists.
QStringList localSnapshot(SyncDevice& device, const SnapshotTable& table);

// Reads the server's rows as the user sees them, straight from the backend (no proxy).
class ServerObserver
{
public:
    ServerObserver(const LocalBackendProcess& backend, const QString& email,
                   const QString& password = QStringLiteral("secret-pass-1"));
    ~ServerObserver();

    QStringList snapshot(const SnapshotTable& table);
    // The rows the user sees of `table`, as the server answers them.
    QJsonArray rows(const QString& table, const QStringList& columns);
    // Every compared table, joined; empty lists when the server could not be read.
    QStringList fullSnapshot(const QList<SnapshotTable>& tables = snapshotTables());
    qint64 count(const QString& table);

private:
    std::unique_ptr<BackendClient> m_client;
};

QStringList fullLocalSnapshot(SyncDevice& device, const QList<SnapshotTable>& tables = snapshotTables());

// Connected, nothing queued, nothing waiting to be confirmed or applied.
bool isSettled(SyncDevice& device);

} // namespace korvane::test
