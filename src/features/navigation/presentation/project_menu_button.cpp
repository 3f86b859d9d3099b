/*
 * Sets up a square tool button that keeps a copy of a project and hands it to the window's
 * openProjectMenu callback when clicked.
 */
#include "features/navigation/presentation/project_menu_button.h"

#include "shared/widgets/app_icon.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/focus_ring.h"

namespace korvane {

ProjectMenuButton::ProjectMenuButton(ProjectEntry project, int iconSize, ShellActions actions, QWidget* parent)
    : QToolButton(parent)
    , m_project(std::move(project))
    , m_actions(std::move(actions))
{
    // Built from the id given at construction; setProject does not update it.
    setObjectName(QStringLiteral("projectMenuButton:") + m_project.id);
    setToolTip(QStringLiteral("Действия с проектом"));
    // The argument is passed by value, so handing over the member itself is fine; the call is
    // needed for the accessible name.
    setProject(m_project);
    setIcon(appQIcon(AppIcon::More, AppColors::textMuted(), iconSize));
    setIconSize(QSize(iconSize, iconSize));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    // An icon size of 20 gives a 36 by 36 button, leaving 8 pixels on each side.
    setFixedSize(iconSize + 16, iconSize + 16);
    setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 8px; }"
                                 "QToolButton:hover { background: %1; }")
                      .arg(AppColors::border().name()));
    FocusRing::attach(this, 8);
    // Reads the project at click time, so a later setProject takes effect without reconnecting.
    connect(this, &QToolButton::clicked, this, [this] {
        if (m_actions.openProjectMenu)
            m_actions.openProjectMenu(this, m_project, mapToGlobal(QPoint(0, height())));
    });
}

void ProjectMenuButton::setProject(ProjectEntry project)
{
    m_project = std::move(project);
    setAccessibleName(QStringLiteral("Действия с проектом «") + m_project.name + QStringLiteral("»"));
}

} // namespace korvane
