#pragma once

#include "database/sync/sync_schema.h"

#include <QSet>
#include <QString>

#include <optional>

namespace korvane {

class Connection;
class SchemaObjects;

// Brings a file up to the sync schema: the layer's own tables, a storage table per
// synced table with its columns and indexes, and the view and triggers over it.
class SyncFileSetup
{
public:
    SyncFileSetup(Connection& connection, const SyncSchema& schema)
        : m_connection(connection)
        , m_schema(schema)
    {
    }

    // Brings storage, views and triggers up to date and returns the synced names
    // that stand as views. Throws DatabaseError.
    QSet<QString> prepare();
    // The synced names that stand as views when everything is already in place;
    // none when the file needs preparing. Throws DatabaseError when the file was
    // written by a newer layer.
    std::optional<QSet<QString>> currentViews();

private:
    // What stands under a synced name: nothing, our view with or without all of its
    // triggers, or something else that is left alone.
    enum class ViewState { Missing, Incomplete, Current, Blocked };

    // Throws DatabaseError when the file was written by a newer layer.
    int layerVersion();
    ViewState viewState(const SyncTable& table, const SchemaObjects& objects);
    // Whether the table stands as our view afterwards.
    bool prepareTable(const SyncTable& table, bool rebuildViews);

    Connection& m_connection;
    const SyncSchema& m_schema;
};

} // namespace korvane
