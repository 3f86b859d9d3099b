#pragma once

#include <QList>
#include <QString>

namespace korvane {

enum class ProjectAction
{
    Rename,
    Favorite,
    EditInfo,
    AddSection,
    Members,
    CopyLink,
    GuestAccess,
    ViewActivity,
    ExportCsv,
    SaveTemplate,
    BrowseTemplates,
    ToggleDashboard,
    ToggleArchive,
    Duplicate,
    Delete,
};

// What decides the project menu's items.
struct ProjectMenuState
{
    bool isFavorite = false;
    bool isArchived = false;
    bool isEvent = false;
    bool dashboardHidden = false;
    bool hasNote = false; // a body that is not blank
    bool canEditNote = false;
    bool canEditProject = true; // false only for a viewer
};

struct ProjectMenuItem
{
    ProjectAction action;
    QString label;
    bool danger = false;
    bool dividerBefore = false;
    bool operator==(const ProjectMenuItem&) const = default;
};

// The items shown, top to bottom; dividers stand only between groups that keep items.
QList<ProjectMenuItem> projectMenuItems(const ProjectMenuState& state);

} // namespace korvane
