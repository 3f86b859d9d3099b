/*
 * Records what the devices wrote as sets of strings, then compares these records with the server's
 * rows and preferences. The recording calls come first and check() last; check() is const and
 * sorts what it finds into a Findings value, which summary() turns into one line. Note texts are
 * cut at blank lines both when recorded and when compared, so a text still matches after it was
 * merged with others.
 */
#include "sync_faults/soak/soak_ledger.h"

namespace korvane::test {

const QString kKeptTextSeparator = QStringLiteral("\n\n");

void SoakLedger::noteWritten(const QString& projectId, const QString& text)
{
    // "A 1\n\nB 2" is stored as the two entries "A 1" and "B 2", so each must be accounted for by
    // itself.
    for (const QString& part : text.split(kKeptTextSeparator))
        m_notesWritten[projectId].insert(part);
}

void SoakLedger::noteReplaced(const QString& projectId, const QString& text)
{
    for (const QString& part : text.split(kKeptTextSeparator))
        m_notesReplaced[projectId].insert(part);
}

bool SoakLedger::wasOffered(const QString& projectId, const QString& text) const
{
    // A kept text gathers every refused text, a blank line between them.
    for (const QString& offered : m_notesOffered.value(projectId)) {
        // Compares whole parts, so "A 1" is not found in an offered "A 12".
        if (offered.split(kKeptTextSeparator).contains(text))
            return true;
    }
    return false;
}

void SoakLedger::checkNotes(const QJsonArray& notes, Findings& findings) const
{
    QHash<QString, QStringList> live;
    for (const QJsonValue& row : notes) {
        const QJsonObject note = row.toObject();
        // A missing key yields an undefined value, for which isNull() is false, so rows passed
        // without deleted_at would not count as live.
        if (note.value(QStringLiteral("deleted_at")).isNull())
            live[note.value(QStringLiteral("project_id")).toString()].append(note.value(QStringLiteral("body")).toString());
    }
    QHash<QString, QSet<QString>> currentParts;
    for (auto it = live.cbegin(); it != live.cend(); ++it) {
        for (const QString& body : it.value()) {
            for (const QString& part : body.split(kKeptTextSeparator))
                currentParts[it.key()].insert(part);
        }
    }
    for (auto it = live.cbegin(); it != live.cend(); ++it) {
        if (it.value().size() > 1)
            findings.projectsWithSeveralNotes << it.key();
    }
    for (auto it = m_notesWritten.cbegin(); it != m_notesWritten.cend(); ++it) {
        for (const QString& text : it.value()) {
            // The order of the branches decides the count: a text that is both current and
            // replaced counts once, as current. Only a text that matches none of the three is
            // lost.
            if (currentParts.value(it.key()).contains(text))
                ++findings.notesCurrent;
            else if (wasOffered(it.key(), text))
                ++findings.notesOffered;
            else if (m_notesReplaced.value(it.key()).contains(text))
                ++findings.notesReplaced;
            else
                findings.notesLost << it.key() + QStringLiteral(": ") + text;
        }
    }
}

void SoakLedger::checkTemplates(const QJsonObject& prefs, Findings& findings) const
{
    QHash<QString, QString> stored;
    for (const QJsonValue& entry : prefs.value(QStringLiteral("projectTemplates")).toArray())
        stored.insert(entry.toObject().value(QStringLiteral("id")).toString(), entry.toObject().value(QStringLiteral("name")).toString());
    for (auto it = m_templateNames.cbegin(); it != m_templateNames.cend(); ++it) {
        if (stored.contains(it.key())) {
            ++findings.templatesKept;
            if (m_templatesDeleted.contains(it.key()))
                ++findings.templatesBackAfterADelete;
        } else if (!m_templatesDeleted.contains(it.key())) {
            // A template that is gone is a loss only if no device deleted it.
            findings.templatesLost << it.key();
        }
    }
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        // An id no device wrote gives an empty set here, so such a template is listed too.
        if (!m_templateNames.value(it.key()).contains(it.value()))
            findings.templatesWithUnknownNames << it.key() + QStringLiteral(": ") + it.value();
    }
}

SoakLedger::Findings SoakLedger::check(const QJsonArray& notes, const QJsonObject& prefs) const
{
    Findings findings;
    checkNotes(notes, findings);
    checkTemplates(prefs, findings);
    for (auto it = m_ownKeys.cbegin(); it != m_ownKeys.cend(); ++it) {
        // A missing or non-integer value reads as -1, which differs from the recorded counters as
        // long as these are not negative.
        if (prefs.value(it.key()).toInt(-1) == it.value())
            ++findings.ownKeysKept;
        else
            findings.ownKeysLost << it.key();
    }
    return findings;
}

QString SoakLedger::Findings::summary() const
{
    return QStringLiteral("pinned-note texts: %1 current, %2 offered as kept copies, %3 replaced by a device that had them, "
                          "%4 lost; projects with several live notes: %5; templates: %6 kept (%7 back after a delete), "
                          "%8 lost, %9 with a name no device wrote; own preference keys: %10 kept, %11 lost")
        .arg(notesCurrent)
        .arg(notesOffered)
        .arg(notesReplaced)
        .arg(notesLost.size())
        .arg(projectsWithSeveralNotes.size())
        .arg(templatesKept)
        .arg(templatesBackAfterADelete)
        .arg(templatesLost.size())
        .arg(templatesWithUnknownNames.size())
        .arg(ownKeysKept)
        .arg(ownKeysLost.size());
}

} // namespace korvane::test
