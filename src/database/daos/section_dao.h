#pragma once

#include "database/live_query.h"
#include "database/tables/sections_table.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// The sections of projects: created, renamed, soft-deleted and reordered by the
// section controller, listed per project, found by name by quick edit.
class SectionDao
{
public:
    explicit SectionDao(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    KorvaneDatabase& attachedDatabase() const { return m_db; }

    // A new live section at order 0; the name is stored trimmed. Returns its id.
    QString createSection(const QString& name, const QString& projectId);
    qint64 renameSection(const QString& id, const QString& name);
    // Soft-deletes the section and takes every task of it (whatever its state) out
    // of the section; the tasks stay in their project.
    void deleteSection(const QString& id);
    // Gives each id its position as sort order; ids that match no row are skipped.
    void reorderSections(const QStringList& ids);

    // Live sections of the project by sort order, then name.
    std::shared_ptr<LiveQuery<QList<SectionEntry>>> watchByProject(const QString& projectId);
    // The same rows read once.
    QList<SectionEntry> sectionsOf(const QString& projectId) { return liveSectionsOf(projectId); }
    // A live section of the project whose name matches ignoring letter case
    // (Cyrillic included), the oldest of several; none for a blank name.
    std::optional<SectionEntry> findByName(const QString& name, const QString& projectId);
    // The id of that section, read alone: for callers that write depending on it.
    std::optional<QString> findIdByName(const QString& name, const QString& projectId);

private:
    QList<SectionEntry> liveSectionsOf(const QString& projectId);

    KorvaneDatabase& m_db;
};

} // namespace korvane
