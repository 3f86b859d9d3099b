#pragma once

#include "features/navigation/domain/route_table.h"
#include "features/navigation/presentation/shell_actions.h"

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
    void rebuild();
    QWidget* buildArchiveSection(const QList<struct ProjectEntry>& archived);
    void restore(const struct ProjectEntry& project);

    ProviderScope& m_scope;
    ShellActions m_actions;
    std::vector<std::shared_ptr<LiveValueBase>> m_sources;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_content = nullptr;
    QList<class AppButton*> m_headerButtons;
};

// "/projects" with the window's actions.
QWidget* createProjectsScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
