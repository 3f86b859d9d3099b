#pragma once

#include "features/templates/domain/project_template.h"

#include <QString>
#include <QHash>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace korvane {

class AppButton;
class AppLabel;
class EmptyState;
class ProjectGrid;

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
// an empty state when none is shown. Built once: a new category, query or stored
// template changes the marks and the cards in place, so the search field keeps its
// focus and cursor while the user types.
class TemplateBrowsePage : public QWidget
{
    Q_OBJECT

public:
    TemplateBrowsePage(bool mobile, const QString& query, TemplateBrowseActions actions, QWidget* parent = nullptr);

    QLineEdit* search() const { return m_search; }
    void setContent(const QString& categoryId, const QList<ProjectTemplate>& shown);

private:
    void buildCategories(QBoxLayout* into, QWidget* owner);
    void markCategory(const QString& categoryId);
    void showTemplates(const QString& categoryId, const QList<ProjectTemplate>& shown);

    bool m_mobile;
    TemplateBrowseActions m_actions;
    QLineEdit* m_search;
    AppLabel* m_heading = nullptr;
    QList<QWidget*> m_categoryMarks;
    QVBoxLayout* m_results = nullptr;
    EmptyState* m_empty = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_gridColumn = nullptr;
    ProjectGrid* m_grid = nullptr;
    // The card of each shown template with what it shows.
    QHash<QString, std::pair<ProjectTemplate, QWidget*>> m_cards;
    QString m_categoryId;
    QList<ProjectTemplate> m_shown;
    bool m_showsAny = false;
};

} // namespace korvane
