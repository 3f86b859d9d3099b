#pragma once

#include "database/tables/labels_table.h"
#include "database/tables/projects_table.h"
#include "features/navigation/domain/task_drag_payload.h"
#include "features/navigation/presentation/shell_actions.h"
#include "features/navigation/presentation/shell_actions.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QVBoxLayout;
class QLabel;

namespace korvane {

class ShellNavData;
class SidebarNavRow;
class SidebarRenameRequest;
struct SidebarItem;

// The left column of wide windows: quick add, search, the fixed lists with their
// counts, favourites, projects, the sync state and the settings.
class DesktopSidebar : public QWidget
{
    Q_OBJECT

public:
    DesktopSidebar(ShellNavData& data, SidebarRenameRequest& renameRequest, ShellActions actions,
                   QWidget* syncPill = nullptr, QWidget* parent = nullptr);

    void setCurrentPath(const QString& path);
    // 300 from a 1000 px window, else 252.
    void adaptToWindowWidth(int windowWidth);

    QList<SidebarNavRow*> rows() const;

    // Moves a task dropped on the row of `item` and offers to undo it.
    void moveTaskTo(const SidebarItem& item, const DraggedTask& task);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A row for `item`, added to `layout` when one is given.
    SidebarNavRow* addRow(QVBoxLayout* layout, const SidebarItem& item);
    void rebuildSections();
    SidebarNavRow* addSectionRow(const SidebarItem& item);
    QLabel* favouritesTitle();
    QWidget* projectsHeader();
    void refreshCounts();
    void refreshSelection();
    void answerRenameRequest();
    void showProjectMenu(const QString& route, const QPoint& globalPosition);
    void renameProject(const QString& route, const QString& name);
    void makeDropTarget(SidebarNavRow* row);
    QLabel* sectionTitle(const QString& text);

    ShellNavData& m_data;
    SidebarRenameRequest& m_renameRequest;
    ShellActions m_actions;
    QString m_path;
    QList<SidebarNavRow*> m_fixedRows;
    QList<QPointer<SidebarNavRow>> m_sectionRows;
    // What the section rows were last built from: a change of the counts alone
    // leaves them as they are.
    QList<ProjectEntry> m_builtProjects;
    QList<LabelEntry> m_builtLabels;
    QSet<QString> m_builtFavouriteLabels;
    bool m_sectionsBuilt = false;
    QWidget* m_sections = nullptr;
    QVBoxLayout* m_sectionsLayout = nullptr;
    QLabel* m_favouritesTitle = nullptr;
    QWidget* m_projectsHeader = nullptr;
    SidebarNavRow* m_settingsRow = nullptr;
};

} // namespace korvane
