#pragma once

#include "database/sqlite/transaction.h"
#include "local_backend/change_set.h"

#include <functional>

namespace korvane {

class Connection;

// Runs a write in one transaction, records what it changed in the sync op log in
// the same transaction, and tells the open sync streams after the commit.
class ChangeCommitter
{
public:
    using Recorder = std::function<QSet<QString>(const ChangeSet&)>;
    using Notifier = std::function<void(const QSet<QString>&)>;

    explicit ChangeCommitter(Connection& connection) : m_connection(connection) { }

    void setSync(Recorder recorder, Notifier notifier)
    {
        m_recorder = std::move(recorder);
        m_notifier = std::move(notifier);
    }

    template<typename Write>
    auto commit(Write&& write)
    {
        ChangeSet changes;
        QSet<QString> users;
        Transaction transaction(m_connection);
        auto result = write(changes);
        if (m_recorder)
            users = m_recorder(changes);
        transaction.commit();
        if (m_notifier && !users.isEmpty())
            m_notifier(users);
        return result;
    }

private:
    Connection& m_connection;
    Recorder m_recorder;
    Notifier m_notifier;
};

} // namespace korvane
