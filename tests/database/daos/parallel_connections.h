#pragma once

#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "features/sync/domain/power_sync_schema.h"

#include <QString>

#include <exception>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace korvane::test {

// One database object on its own connection to a file, as a second window or a
// worker would have it.
struct FileDatabase
{
    explicit FileDatabase(const QString& path)
        : sync(SyncDatabase::open(path, powerSyncSchema()))
        , connection(std::make_unique<QueryConnection>(*sync))
        , database(std::make_unique<KorvaneDatabase>(*connection))
    {
        database->connection(); // brings the schema up to date now, not mid-race
    }

    std::unique_ptr<SyncDatabase> sync;
    std::unique_ptr<QueryConnection> connection;
    std::unique_ptr<KorvaneDatabase> database;
};

// Runs `work` on `count` threads at once, each with its own connection to the file,
// so that read-then-write sequences of different connections interleave. Rethrows
// the first failure of any thread.
inline void runOnParallelConnections(const QString& path, int count,
                                     const std::function<void(KorvaneDatabase&, int)>& work)
{
    std::mutex opening;
    std::latch ready(count);
    std::vector<std::exception_ptr> failures(count);
    std::vector<std::thread> threads;
    for (int index = 0; index < count; ++index) {
        threads.emplace_back([&, index] {
            bool started = false;
            try {
                std::unique_ptr<FileDatabase> own;
                {
                    std::lock_guard lock(opening); // opening a file may rebuild its views
                    own = std::make_unique<FileDatabase>(path);
                }
                ready.arrive_and_wait();
                started = true;
                work(*own->database, index);
            } catch (...) {
                if (!started)
                    ready.count_down(); // the others must not wait for a thread that failed to open
                failures[index] = std::current_exception();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace korvane::test
