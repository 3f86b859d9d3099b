/*
 * Declares the gallery widget and the function that opens it in a modal. The widget's state is a
 * filter (category and query), an optional selection and a busy flag; the first decides what the
 * grid lists, the second what the preview shows and what the actions apply to.
 */
#pragma once

#include "database/tables/projects_table.h"
#include "features/templates/domain/project_template.h"
#include "features/templates/presentation/template_categories.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

namespace korvane {

class AppButton;
class TemplateBrowsePage;
class LiveValueBase;
class ModalRoute;
class ProviderScope;

// Browses the built-in and the user's templates, previews one and makes a project
// of it, or imports it into `importInto`; the user's own can be edited and deleted.
class TemplateGallery : public QWidget
{
    Q_OBJECT

public:
    TemplateGallery(ProviderScope& scope, std::optional<ProjectEntry> importInto, bool mobile,
                    std::function<void(const QString&)> navigate, ModalRoute* route, QWidget* parent = nullptr);
    ~TemplateGallery() override;

    void selectCategory(const QString& id);
    void setQuery(const QString& query);
    // Passing no template drops the preview and goes back to the grid.
    void preview(const std::optional<ProjectTemplate>& entry);
    // Needs a selection made by preview(); otherwise it does nothing.
    void use();
    QStringList shownTemplateNames() const;
    bool isBusy() const { return m_busy; }

private:
    void refreshGrid();
    void editSelected();
    void deleteSelected();
    void close();

    ProviderScope& m_scope;
    std::optional<ProjectEntry> m_importInto;
    bool m_mobile;
    std::function<void(const QString&)> m_navigate;
    // May be null, in which case close() has no effect.
    ModalRoute* m_route;
    std::shared_ptr<LiveValueBase> m_templatesSource;
    QString m_category = kAllTemplatesCategoryId;
    QString m_query;
    // Set by preview() alone, and empty while the grid is on show.
    std::optional<ProjectTemplate> m_selected;
    bool m_busy = false;
    QStackedWidget* m_pages;
    TemplateBrowsePage* m_browse = nullptr;
    // Null while the grid is on show; replaced, not updated, on each preview.
    QWidget* m_previewPage = nullptr;
    QList<QString> m_shown;
};

void showTemplateGallery(QWidget* context, ProviderScope& scope, std::optional<ProjectEntry> importInto,
                         std::function<void(const QString&)> navigate);

} // namespace korvane
