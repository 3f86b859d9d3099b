#pragma once

#include "database/live_query.h"
#include "database/tables/labels_table.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// Labels are found or created by name whenever a task is labelled; they are never
// soft-deleted: deleting one removes it with its links.
class LabelDao
{
public:
    explicit LabelDao(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    KorvaneDatabase& attachedDatabase() const { return m_db; }

    // The id of the label with exactly the trimmed name, created when missing.
    // Throws UserFacingError for a blank name.
    QString upsertByName(const QString& name);
    // Exact, case-sensitive match on the trimmed name; the oldest of several.
    std::optional<LabelEntry> findByName(const QString& name);
    // The id of that label, read alone: for callers that write depending on it.
    std::optional<QString> findIdByName(const QString& name);
    std::optional<LabelEntry> findById(const QString& id);
    // Every label by name.
    std::shared_ptr<LiveQuery<QList<LabelEntry>>> watchLabels();
    // Removes the label and every link to it, together or not at all.
    void deleteLabel(const QString& id);

private:
    KorvaneDatabase& m_db;
};

} // namespace korvane
