#pragma once

#include "features/templates/domain/project_template.h"

#include <QList>
#include <QString>

namespace korvane {

struct TemplateCategory
{
    QString id;
    QString label;
};

// The ids of the two categories that are not built in.
inline const QString kAllTemplatesCategoryId = QStringLiteral("__all__");
inline const QString kMyTemplatesCategoryId = QStringLiteral("__mine__");

// "Все шаблоны", "Мои шаблоны", then one per built-in category.
QList<TemplateCategory> templateCategories();
// The templates a category and a query show: the query (trimmed, any case) must be
// in the name or the description.
QList<ProjectTemplate> visibleTemplates(const QString& categoryId, const QString& query,
                                        const QList<ProjectTemplate>& userTemplates);

} // namespace korvane
