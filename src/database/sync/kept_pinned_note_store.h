#pragma once

#include "database/local_setting_rows.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

class Connection;

// Texts of a project's pinned note that this device saved and the backend refused
// because the note had changed on another device meanwhile. They wait here, in the
// device's local settings, until the person has chosen what to do with them; one
// kept text per project, which gathers every refused text the person has not seen
// yet (a blank line between them), so a second refusal never hides the first.
class KeptPinnedNoteStore
{
public:
    // One refused text of the kept one and the row it came from (empty for a part
    // kept by an older version, which any row's held-back save replaces).
    struct Part
    {
        QString rowId;
        QString text;
    };

    explicit KeptPinnedNoteStore(Connection& connection)
        : m_connection(connection)
        , m_rows(connection)
    {
    }

    // A refused text (empty for a refused clear, which adds nothing to a kept text):
    // added to the kept one unless it is already the part kept from the same row.
    // `rowId` is the note row it was written to, `queuedThrough` the last queued change
    // made before the server's copy of that row was put back.
    void keepRefused(const QString& projectId, const QString& rowId, const QString& body, qint64 queuedThrough);
    // A queued save made on top of the text refused from row `rowId`, held back unsent:
    // it takes the place of that row's part (a held-back clear changes nothing).
    void keepHeldBack(const QString& projectId, const QString& rowId, const QString& body);
    // Whether the server's copy of `rowId` was put back after a refusal, as this
    // version records it (a text kept by an older version knows no rows).
    bool knowsPutBack(const QString& projectId, const QString& rowId);
    std::optional<QString> kept(const QString& projectId);
    // Whether a queued change of note row `rowId` was made on top of a text kept from
    // that row: queued before the server's copy of the row was put back. This outlives
    // the kept text, so a change still queued on top of a text the person has answered
    // is kept and offered in its turn. For a text kept by an older version (no rows
    // known) every change of the project counts.
    bool madeOnKeptRow(const QString& projectId, const QString& rowId, qint64 clientId);
    // The project whose kept text came from the note row `rowId`.
    std::optional<QString> projectOfRow(const QString& rowId);
    // Forgets the kept text (the person has answered it).
    void forget(const QString& projectId);
    // Forgets the kept text only while it is still `shown` (the text the person
    // answered); a text refused meanwhile stays. True when it was forgotten.
    bool forgetShown(const QString& projectId, const QString& shown);
    // The projects with a kept text, in no particular order.
    QStringList projects();

private:
    struct Layout
    {
        bool stored = false;
        // The kept text's parts, in order; empty once the person answered it.
        QList<Part> parts;
        // Note row → the last queued change made before its server copy was put back.
        QHash<QString, qint64> rows;
    };
    // The layout of the kept text `current` (none once answered).
    Layout layout(const QString& projectId, const std::optional<QString>& current);
    static Layout layoutFrom(const QString& value, const std::optional<QString>& current);
    static QString joined(const QList<Part>& parts);
    // Writes the kept text its parts make, with its layout.
    void write(const QString& projectId, const Layout& layout);

    Connection& m_connection;
    LocalSettingRows m_rows;
};

} // namespace korvane
