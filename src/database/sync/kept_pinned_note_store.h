#pragma once

#include "database/local_setting_rows.h"

#include <QHash>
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
    explicit KeptPinnedNoteStore(Connection& connection)
        : m_connection(connection)
        , m_rows(connection)
    {
    }

    // A refused text (empty for a refused clear, which adds nothing to a kept text):
    // added to the kept one unless it is its last part already. `rowId` is the note row
    // it was written to, `queuedThrough` the last queued change made before the
    // server's copy of that row was put back.
    void keepRefused(const QString& projectId, const QString& rowId, const QString& body, qint64 queuedThrough);
    // A queued save made on top of the last refused text, held back unsent: it takes
    // that text's place (a held-back clear changes nothing); arguments as above.
    void keepHeldBack(const QString& projectId, const QString& rowId, const QString& body, qint64 queuedThrough);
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
        qsizetype lastPartStart = 0;
        // Note row → the last queued change made before its server copy was put back.
        QHash<QString, qint64> rows;
    };
    Layout layout(const QString& projectId);
    // The layout a settings value holds.
    static Layout layoutFrom(const QString& value);
    void write(const QString& projectId, const QString& text, const Layout& layout);

    Connection& m_connection;
    LocalSettingRows m_rows;
};

} // namespace korvane
