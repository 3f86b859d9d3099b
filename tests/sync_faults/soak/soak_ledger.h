#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace korvane::test {

// What the soak's devices wrote that the person must never lose unseen: pinned-note
// texts, templates and each device's own view-preference key; and, at the end, the
// check of the server's values against it.
class SoakLedger
{
public:
    // A text saved as a project's note.
    // A text saved as a project's note; a kept text saved over the note (the person's
    // "save mine") counts as the refused texts it gathers.
    void noteWritten(const QString& projectId, const QString& text);
    // A note text a device had in front of it when it saved over it or cleared it.
    void noteReplaced(const QString& projectId, const QString& text);
    // A text a device kept aside after a refusal, to be offered to the person.
    void noteOffered(const QString& projectId, const QString& text) { m_notesOffered[projectId].insert(text); }

    void templateWritten(const QString& id, const QString& name) { m_templateNames[id].insert(name); }
    void templateDeleted(const QString& id) { m_templatesDeleted.insert(id); }

    void ownKeySet(const QString& key, int value) { m_ownKeys.insert(key, value); }

    struct Findings
    {
        int notesCurrent = 0;
        int notesOffered = 0;
        int notesReplaced = 0;
        QStringList notesLost;
        QStringList projectsWithSeveralNotes;
        int templatesKept = 0;
        int templatesBackAfterADelete = 0;
        QStringList templatesLost;
        QStringList templatesWithUnknownNames;
        int ownKeysKept = 0;
        QStringList ownKeysLost;
        QString summary() const;
    };

    // `notes`: the server's project_pinned_info rows (project_id, body, deleted_at);
    // `prefs`: the user's view preferences on the server.
    Findings check(const QJsonArray& notes, const QJsonObject& prefs) const;

private:
    bool wasOffered(const QString& projectId, const QString& text) const;
    void checkNotes(const QJsonArray& notes, Findings& findings) const;
    void checkTemplates(const QJsonObject& prefs, Findings& findings) const;

    QHash<QString, QSet<QString>> m_notesWritten;
    QHash<QString, QSet<QString>> m_notesReplaced;
    QHash<QString, QSet<QString>> m_notesOffered;
    QHash<QString, QSet<QString>> m_templateNames;
    QSet<QString> m_templatesDeleted;
    QHash<QString, int> m_ownKeys;
};

} // namespace korvane::test
