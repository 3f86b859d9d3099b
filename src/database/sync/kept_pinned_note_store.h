#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

class Connection;

// Texts of a project's pinned note that this device saved and the backend refused
// because the note had changed on another device meanwhile. Each waits here, in the
// device's local settings, until the person has chosen what to do with it; one per
// project, the latest refused one.
class KeptPinnedNoteStore
{
public:
    explicit KeptPinnedNoteStore(Connection& connection)
        : m_connection(connection)
    {
    }

    void keep(const QString& projectId, const QString& body);
    std::optional<QString> kept(const QString& projectId);
    void forget(const QString& projectId);
    // The projects with a kept text, in no particular order.
    QStringList projects();

private:
    Connection& m_connection;
};

} // namespace korvane
