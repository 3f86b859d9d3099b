#pragma once

#include "database/daos/project_member_row.h"
#include "database/tables/projects_table.h"
#include "features/navigation/presentation/shell_actions.h"
#include "shared/providers/live_value.h"

#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QVBoxLayout;

namespace korvane {

class AppButton;
class AppLabel;
class Chip;
class DisplayButton;
class ProjectMenuButton;
class ProviderScope;

// Where the project page's header buttons lead.
struct ProjectHeaderHooks
{
    // The project's own show-completed preference, and where a change of it goes.
    std::shared_ptr<LiveValue<bool>> showCompleted;
    std::function<void(bool shown)> setShowCompleted;
    std::function<void()> openMembers;
    // Adds a section, or an event to an event project.
    std::function<void()> add;
};

// What the header shows; a live change hands it a new one.
struct ProjectHeaderState
{
    ProjectEntry project;
    bool canEdit = false;
    bool showCompleted = false;
    // Who created the project, as shown; empty: no creator line.
    QString creator;
    bool operator==(const ProjectHeaderState&) const = default;
};

// The project page's header: the title with the toolbar (completed toggle, display
// options, sharing, adding, the project menu), who created the project and, for a
// viewer, the read-only chip. A phone-wide header gives the title a row of its own
// and puts the sharing and adding buttons under it.
//
// A live change (a rename, a new member, a changed role) updates the same widgets
// in place: a focused button, the open project menu or a dialog opened from the
// header stays with them. A change of width only moves them between rows.
class ProjectHeader : public QWidget
{
    Q_OBJECT

public:
    ProjectHeader(ProviderScope& scope, const ShellActions& actions, ProjectHeaderState state, ProjectHeaderHooks hooks,
                  QWidget* parent = nullptr);

    void setState(ProjectHeaderState state);
    const ProjectHeaderState& state() const { return m_state; }
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

private:
    void arrange();
    void showState();

    ProjectHeaderState m_state;
    ProjectHeaderHooks m_hooks;
    bool m_compact = false;
    QVBoxLayout* m_column;
    AppLabel* m_title;
    AppLabel* m_eventPill;
    AppButton* m_completedToggle;
    DisplayButton* m_display;
    AppButton* m_share;
    AppButton* m_add;
    ProjectMenuButton* m_menu;
    QWidget* m_creatorLine;
    AppLabel* m_creator;
    Chip* m_readOnly;
};

// Who created the project, as the header names them: the creator's member name, the
// owner's until the creator is met, "Вы" for the signed-in creator; empty when none.
QString projectCreatorName(const ProjectEntry& project, const QList<ProjectMemberRow>& members,
                           const std::optional<QString>& userId);

} // namespace korvane
