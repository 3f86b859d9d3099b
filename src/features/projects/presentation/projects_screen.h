#pragma once

#include "database/tables/projects_table.h"
#include "features/navigation/domain/route_table.h"
#include "features/navigation/presentation/shell_actions.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace korvane {

class LiveValueBase;
class ProviderScope;

// "/projects": the active projects as a grid of cards, the archived ones below
// with "Восстановить", and the entry points "Шаблоны" and "Создать проект".
class ProjectsScreen : public QWidget
{
    Q_OBJECT

public:
    ProjectsScreen(ProviderScope& scope, ShellActions actions, QWidget* parent = nullptr);
    ~ProjectsScreen() override;

    static constexpr int kCompactBelow = 900;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Body { None, Loading, Failed, Empty, Listed };

    void rebuild();
    void showBody(Body body);
    QWidget* blockOf(Body body);
    QWidget* makeBlock(Body body);
    void showCards(const QList<ProjectEntry>& projects);
    void showArchive(const QList<ProjectEntry>& archived);
    QWidget* buildArchiveSection();
    void restore(const ProjectEntry& project);

    ProviderScope& m_scope;
    ShellActions m_actions;
    std::vector<std::shared_ptr<LiveValueBase>> m_sources;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_content = nullptr;
    QList<class AppButton*> m_headerButtons;
    Body m_shownBody = Body::None;
    // The loading, failure, empty and listed blocks, each made once when first shown.
    QHash<int, QWidget*> m_blocks;
    class ProjectGrid* m_grid = nullptr;
    QHash<QString, class ProjectCard*> m_cards;
    QHash<QString, class ProjectMenuButton*> m_menus;
    QVBoxLayout* m_archiveSpot = nullptr;
    QWidget* m_archiveSection = nullptr;
    class AppLabel* m_archiveCount = nullptr;
    std::unique_ptr<class KeyedWidgets> m_archiveRows;
    // The archived projects as shown, each with whether it may be restored.
    QList<std::pair<ProjectEntry, bool>> m_archiveShown;
};

// "/projects" with the window's actions.
QWidget* createProjectsScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
