#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace korvane {

struct ProjectEntry;

// What the shell's views ask of the rest of the window. The window fills these in
// from the router, the controllers and the dialogs; an empty one does nothing.
struct ShellActions
{
    std::function<void(const QString&)> navigate;
    std::function<void()> openQuickAdd;
    std::function<void()> openCommandPalette;
    std::function<void()> openTemplateGallery;
    std::function<void()> createProject;
    std::function<void(const QString& message)> showMessage;
    // The signed-in account's e-mail, if any.
    std::function<std::optional<QString>()> signedInEmail;

    // Project operations; each throws when it fails.
    std::function<void(const QString& id, const QString& name)> renameProject;
    // Opens the project form for the project and stores what it returns.
    std::function<void(const QString& id)> editProject;
    // Opens the project's members sheet.
    std::function<void(const QString& id)> openProjectMembers;
    // The project's pinned information, built for its page (compact on a phone).
    std::function<QWidget*(const QString& id, bool compact, QWidget* parent)> projectInfoBlock;
    // The project's activity: the feed narrowed to it, on "/reports".
    std::function<void(const QString& id)> openProjectActivity;
    std::function<void(const QString& text)> copyToClipboard;
    QString webAppBaseUrl;
    // Pops up the project's action menu over `host` at a global position.
    std::function<QMenu*(QWidget* host, const ProjectEntry& project, const QPoint& at)> openProjectMenu;

    // Moves a dropped task to a project (none: the inbox); throws when it fails.
    std::function<void(const QString& taskId, const std::optional<QString>& projectId)> moveTaskToProject;

    // Task operations of the selection bar; each throws when it fails.
    std::function<void(const QString& id)> completeTask;
    std::function<QString(const QString& id)> duplicateTask;
    std::function<void(const QString& id)> deleteTask;
    // Asks a yes/no question; true for yes.
    std::function<bool(const QString& title, const QString& text, const QString& confirm)> confirm;
    // Leaves the application (the back step on the root page).
    std::function<void()> leaveApplication;
};

} // namespace korvane
