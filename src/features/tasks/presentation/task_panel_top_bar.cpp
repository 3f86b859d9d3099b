/*
 * Lays out one row with the project's icon and name on the left and two icon buttons on the right.
 * The clicks are only passed on as moreRequested and closeRequested, so whoever listens decides
 * what opens or closes. The label itself holds the project name: setProject writes it there and
 * projectName reads it back.
 */
#include "features/tasks/presentation/task_panel_top_bar.h"

#include "features/tasks/presentation/editor_look.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_icon_view.h"

#include <QHBoxLayout>
#include <QLabel>

namespace korvane {

TaskPanelTopBar::TaskPanelTopBar(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(6);
    m_projectIcon = new AppIconView(AppIcon::Inbox, 16, AppColorToken::TextSecondary, this);
    row->addWidget(m_projectIcon);
    m_projectName = new QLabel(this);
    m_projectName->setObjectName(QStringLiteral("panelProjectName"));
    m_projectName->setFont(AppTextStyles::bodySmall().font);
    setLabelColour(m_projectName, AppColors::textSecondary());
    // An explicit minimum replaces the one QLabel derives from its text, so a long name is cut
    // instead of forcing the bar wider.
    m_projectName->setMinimumWidth(40);
    row->addWidget(m_projectName, 1);
    m_moreButton = new AppIconButton(AppIcon::None, QStringLiteral("Еще"), this);
    m_moreButton->setObjectName(QStringLiteral("panelMore"));
    // The dots are a child view placed by hand at (8, 8), outside any layout, so they stay there
    // whatever size the button takes.
    auto* dots = new AppIconView(AppIcon::More, 20, AppColorToken::TextSecondary, m_moreButton);
    dots->move(8, 8);
    row->addWidget(m_moreButton);
    auto* close = new AppIconButton(AppIcon::Close, QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("panelClose"));
    row->addWidget(close);
    connect(m_moreButton, &AppIconButton::clicked, this, &TaskPanelTopBar::moreRequested);
    connect(close, &AppIconButton::clicked, this, &TaskPanelTopBar::closeRequested);
}

void TaskPanelTopBar::setProject(const QString& name, bool inProject)
{
    m_projectName->setText(name);
    // A folder for a project, as the project places show it; the tag is a label's mark.
    m_projectIcon->setIcon(inProject ? AppIcon::Folder : AppIcon::Inbox);
}

QString TaskPanelTopBar::projectName() const
{
    return m_projectName->text();
}

QWidget* TaskPanelTopBar::moreButton() const
{
    return m_moreButton;
}

} // namespace korvane
