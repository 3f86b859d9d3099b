/*
 * Checks a section's name, then hands the command to the DAO. Creating and renaming share one name
 * check that throws before the DAO is called, so a refused name reaches no write.
 */
#include "features/tasks/application/section_controller.h"

#include "database/daos/section_dao.h"
#include "shared/util/user_facing_error.h"

namespace korvane {

namespace {

constexpr int kSectionNameLimit = 80;

// Blank and over-long names are refused before anything is written.
void refuseBlankName(const QString& name)
{
    if (name.trimmed().isEmpty())
        throw UserFacingError(QStringLiteral("Введите название раздела"));
    // Measured without the outer spaces, in UTF-16 units: 80 pass and 81 are refused.
    if (name.trimmed().size() > kSectionNameLimit)
        throw UserFacingError(QStringLiteral("Название не может быть длиннее %1 символов").arg(kSectionNameLimit));
}

} // namespace

QString SectionController::createSection(const QString& projectId, const QString& name) const
{
    refuseBlankName(name);
    return m_sections.createSection(name, projectId);
}

void SectionController::renameSection(const QString& sectionId, const QString& name) const
{
    refuseBlankName(name);
    m_sections.renameSection(sectionId, name);
}

void SectionController::deleteSection(const QString& sectionId) const
{
    m_sections.deleteSection(sectionId);
}

void SectionController::reorderSections(const QStringList& orderedIds) const
{
    // An empty order is a no-op and does not reach the DAO.
    if (!orderedIds.isEmpty())
        m_sections.reorderSections(orderedIds);
}

} // namespace korvane
