#include "features/projects/presentation/project_header.h"

#include "features/auth/application/current_user.h"
#include "features/display/presentation/display_button.h"
#include "features/members/domain/member_display_name.h"
#include "features/navigation/presentation/project_menu_button.h"
#include "features/projects/application/project_providers.h"
#include "shared/providers/provider_scope.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/chip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace korvane {

namespace {

QString creatorName(const ProjectEntry& project, const QList<ProjectMemberRow>& members,
                    const std::optional<QString>& userId)
{
    if (!project.userId)
        return {};
    std::optional<QString> name;
    for (const ProjectMemberRow& row : members) {
        const QString shown = memberDisplayName(row.profile, row.member.userId, userId);
        if (row.member.userId == *project.userId) {
            name = shown;
            break;
        }
        if (!name && row.member.role == QStringLiteral("owner"))
            name = shown;
    }
    if (!name && userId == project.userId)
        name = QStringLiteral("Вы");
    return name.value_or(QString());
}

} // namespace

QWidget* createProjectHeader(ProviderScope& scope, const ShellActions& actions, const ProjectHeaderInputs& inputs,
                             QWidget* parent)
{
    const ProjectEntry& project = inputs.project;
    const bool compact = inputs.compact;
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("projectHeader"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* title = new AppLabel(project.name, AppTextStyles::pageTitle(), header);
    title->setObjectName(QStringLiteral("projectTitle"));
    title->setWordWrap(true);
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 4);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (compact) {
        // A phone-wide row cannot give a wrapped title its second line: it stands alone.
        column->addWidget(title);
        titleRow->addStretch(1);
    } else {
        titleRow->addWidget(title, 1);
    }
    if (project.isEvent) {
        auto* pill = new AppLabel(QStringLiteral("Мероприятия"), AppTextStyles::caption(), header);
        pill->setObjectName(QStringLiteral("eventPill"));
        pill->setTone(AppColorToken::Accent);
        pill->setToolTip(QStringLiteral("Шаблон мероприятий"));
        titleRow->addWidget(pill);
    }
    const bool showCompleted =
        inputs.showCompleted && inputs.showCompleted->value().hasData() && inputs.showCompleted->value().value();
    auto* completedToggle = new AppButton(showCompleted ? QStringLiteral("Скрыть выполненные") : QStringLiteral("Выполненные"),
                                          AppButtonVariant::Ghost, header);
    completedToggle->setObjectName(QStringLiteral("showCompletedToggle"));
    completedToggle->setCompact(true);
    // Buttons may shrink (their labels elide) so the header never holds the window wide.
    completedToggle->setMinimumWidth(44);
    QObject::connect(completedToggle, &AppButton::clicked, header,
                     [store = inputs.setShowCompleted, showCompleted] { store(!showCompleted); });
    titleRow->addWidget(completedToggle);
    // The display panel; its completed switch is the project's own view preference.
    DisplayPanelInputs display{QStringLiteral("project:") + project.id, true, inputs.showCompleted, inputs.setShowCompleted};
    titleRow->addWidget(new DisplayButton(scope, std::move(display), true, header));
    // Everyone sees who shares the project; managing it is decided inside.
    auto* share = new AppButton(QStringLiteral("Общий доступ"), AppButtonVariant::Secondary, header);
    share->setObjectName(QStringLiteral("shareButton"));
    share->setAppIcon(AppIcon::PersonAdd);
    share->setCompact(true);
    share->setMinimumWidth(44);
    QObject::connect(share, &AppButton::clicked, header, inputs.openMembers);
    if (!compact)
        titleRow->addWidget(share);
    AppButton* add = nullptr;
    if (inputs.canEdit) {
        add = new AppButton(project.isEvent ? QStringLiteral("Мероприятие") : QStringLiteral("Добавить раздел"),
                            project.isEvent ? AppButtonVariant::Primary : AppButtonVariant::Secondary, header);
        add->setObjectName(QStringLiteral("addSectionButton"));
        add->setAppIcon(AppIcon::Plus);
        add->setCompact(true);
        add->setMinimumWidth(44);
        QObject::connect(add, &AppButton::clicked, header, inputs.add);
        if (!compact)
            titleRow->addWidget(add);
    }
    titleRow->addWidget(new ProjectMenuButton(project, 22, actions, header), 0, Qt::AlignTop);
    column->addLayout(titleRow);

    const auto& members = scope.read(allProjectMembersProvider)->value();
    const QString creator = creatorName(project, members.hasData() ? membersOf(members.value(), project.id)
                                                                   : QList<ProjectMemberRow>(),
                                        currentUserId());
    if (!creator.isEmpty()) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(new AppIconView(AppIcon::Person, 14, AppColorToken::TextMuted, header));
        auto* label = new AppLabel(QStringLiteral("Создатель: ") + creator, AppTextStyles::caption(), header);
        label->setObjectName(QStringLiteral("creatorLine"));
        label->setTone(AppColorToken::TextMuted);
        line->addWidget(label, 1);
        // On a phone the title stands alone on its row: who created the project reads
        // right under it, above the buttons.
        if (compact)
            column->insertLayout(1, line);
        else
            column->addLayout(line);
    }
    if (!inputs.canEdit) {
        auto* chip = new Chip(AppIcon::Lock, QStringLiteral("Только просмотр"), header);
        chip->setObjectName(QStringLiteral("readOnlyChip"));
        chip->setTone(ChipTone::Surface);
        chip->setInteractive(false);
        column->addWidget(chip, 0, Qt::AlignLeft);
    }
    if (compact) {
        // The share button and the add control share the row equally.
        auto* actionsRow = new QHBoxLayout;
        actionsRow->setSpacing(8);
        actionsRow->addWidget(share, 1);
        if (add)
            actionsRow->addWidget(add, 1);
        column->addLayout(actionsRow);
    }
    return header;
}

} // namespace korvane
