#pragma once

#include "database/tables/sections_table.h"

#include <QPoint>
#include <QStringList>

#include <optional>

class QWidget;

namespace korvane {

class ProviderScope;

// What the project page does to its sections: the section menu, renaming, deleting,
// hiding, folding and adding, and storing the order they were dragged into. Menus and
// dialogs open over `host`, which keeps the actions as long as it lives.
class ProjectSectionActions
{
public:
    ProjectSectionActions(ProviderScope& scope, const QString& projectId, QWidget* host);

    void openMenu(const SectionEntry& section, bool canEdit, const QPoint& at) const;
    void rename(const SectionEntry& section) const;
    void remove(const SectionEntry& section) const;
    void setHidden(const QString& sectionId, bool hidden) const;
    // No section: the tasks outside every section.
    void setCollapsed(const std::optional<QString>& sectionId, bool collapsed) const;
    void add() const;
    // The visible sections in their new order; the hidden ones of `sections` follow.
    void reorder(const QStringList& visibleOrder, const QList<SectionEntry>& sections) const;

private:
    ProviderScope& m_scope;
    QString m_projectId;
    QWidget* m_host;
};

} // namespace korvane
