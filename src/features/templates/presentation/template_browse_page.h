#pragma once

#include "features/templates/domain/project_template.h"

#include <QString>

#include <functional>

class QWidget;

namespace korvane {

// What the browse page shows.
struct TemplateBrowseInputs
{
    bool mobile = false;
    QString categoryId;
    QString query;
    QList<ProjectTemplate> shown;
};

// Where the browse page's controls lead.
struct TemplateBrowseActions
{
    std::function<void(const QString& categoryId)> selectCategory;
    std::function<void(const QString& query)> queryEdited;
    std::function<void(const ProjectTemplate& entry)> open;
    std::function<void()> close;
};

// The gallery's page of templates: the search field and the categories (a column on
// the left, chips under the search on a phone) beside the grid of template cards, or
// an empty state when none is shown.
QWidget* createTemplateBrowsePage(const TemplateBrowseInputs& inputs, const TemplateBrowseActions& actions,
                                  QWidget* parent);

} // namespace korvane
