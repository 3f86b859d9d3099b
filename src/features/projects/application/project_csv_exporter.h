#pragma once

#include <QString>

namespace korvane {

class KorvaneDatabase;

// Reads a project's live tasks (completed included), sections and label names once
// and builds the table text.
class ProjectCsvExporter
{
public:
    explicit ProjectCsvExporter(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    QString buildCsv(const QString& projectId) const;

private:
    KorvaneDatabase& m_db;
};

} // namespace korvane
