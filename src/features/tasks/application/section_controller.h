#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

class SectionDao;

// The commands on a project's sections; refuses blank names before anything is written.
class SectionController
{
public:
    explicit SectionController(SectionDao& sections)
        : m_sections(sections)
    {
    }

    // Throws UserFacingError "Введите название раздела" for a blank name.
    QString createSection(const QString& projectId, const QString& name) const;
    void renameSection(const QString& sectionId, const QString& name) const;
    // The section goes; its tasks stay in the project without a section.
    void deleteSection(const QString& sectionId) const;
    void reorderSections(const QStringList& orderedIds) const;

private:
    SectionDao& m_sections;
};

} // namespace korvane
