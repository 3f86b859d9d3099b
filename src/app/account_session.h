#pragma once

#include "shared/providers/provider_scope.h"

#include <QString>

#include <memory>
#include <vector>

namespace korvane {

class AuthGateway;
class KorvaneApp;
class KorvaneDatabase;
class QueryConnection;
class SyncControl;
class SyncDatabase;
class SyncWorker;

// Everything the window runs on one database file: the file, its sync client (on a
// worker thread with its own connection), the provider scope over both, and the parts built on them (the window among them),
// which go first when the session ends.
class AccountSession
{
public:
    // Opens the file and brings it to the current schema; throws when it cannot.
    explicit AccountSession(const QString& file);
    ~AccountSession();

    const QString& file() const { return m_file; }
    SyncDatabase& syncDatabase() const { return *m_syncDatabase; }
    KorvaneDatabase& database() const { return *m_database; }
    SyncControl& syncClient() const;
    ProviderScope& scope() { return m_scope; }

    // Keeps a part built on the session alive until the session ends; later parts go first.
    template<typename T>
    T& keep(std::unique_ptr<T> part)
    {
        T& kept = *part;
        m_parts.push_back(std::shared_ptr<T>(std::move(part)));
        return kept;
    }

    KorvaneApp* app = nullptr;
    AuthGateway* auth = nullptr;

private:
    QString m_file;
    std::unique_ptr<SyncDatabase> m_syncDatabase;
    std::unique_ptr<QueryConnection> m_connection;
    std::unique_ptr<KorvaneDatabase> m_database;
    std::unique_ptr<SyncWorker> m_syncClient;
    ProviderScope m_scope;
    std::vector<std::shared_ptr<void>> m_parts;
};

} // namespace korvane
