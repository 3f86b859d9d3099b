/*
 * Lists the gallery's categories and picks the templates to show for one of them, keeping no state
 * between calls. A built-in category uses its name as its id too, which is what lets
 * visibleTemplates compare that id with a template's category.
 */
#include "features/templates/presentation/template_categories.h"

namespace korvane {

QList<TemplateCategory> templateCategories()
{
    QList<TemplateCategory> categories{{kAllTemplatesCategoryId, QStringLiteral("Все шаблоны")}, {kMyTemplatesCategoryId, QStringLiteral("Мои шаблоны")}};
    for (const QString& category : builtInTemplateCategories())
        categories.append({category, category});
    return categories;
}

QList<ProjectTemplate> visibleTemplates(const QString& categoryId, const QString& query,
                                        const QList<ProjectTemplate>& userTemplates)
{
    QList<ProjectTemplate> candidates;
    if (categoryId == kAllTemplatesCategoryId)
        candidates = builtInTemplates() + userTemplates;
    else if (categoryId == kMyTemplatesCategoryId)
        candidates = userTemplates;
    else {
        // User templates do not appear here, even if their category matches. An id that no
        // built-in template carries gives an empty list.
        for (const ProjectTemplate& entry : builtInTemplates()) {
            if (entry.category == categoryId)
                candidates.append(entry);
        }
    }
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return candidates;
    QList<ProjectTemplate> shown;
    for (const ProjectTemplate& entry : candidates) {
        if (entry.name.toLower().contains(needle) || entry.description.toLower().contains(needle))
            shown.append(entry);
    }
    return shown;
}

} // namespace korvane
