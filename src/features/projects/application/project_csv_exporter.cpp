/*
 * Gathers a project's sections, tasks and label names from the local database and hands them to
 * buildProjectCsv for the text.
 */
#include "features/projects/application/project_csv_exporter.h"

#include "database/daos/section_dao.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/projects/domain/project_csv.h"

namespace korvane {

QString ProjectCsvExporter::buildCsv(const QString& projectId) const
{
    QHash<QString, QString> sectionNames;
    for (const SectionEntry& section : m_db.sectionDao().sectionsOf(projectId))
        sectionNames.insert(section.id, section.name);
    // The flag asks for completed tasks too; the label names are not narrowed to this project.
    return buildProjectCsv(m_db.taskDao().projectTasks(projectId, true), sectionNames,
                           m_db.taskDao().allTaskLabelNames());
}

} // namespace korvane
