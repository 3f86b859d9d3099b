/*
 * Builds the top of a project page once, then keeps it current without recreating widgets. The
 * constructor makes the labels and buttons, arrange() sorts them into rows for the current width,
 * and showState() fills in texts and visibility from m_state. Afterwards setState() leads to
 * showState() alone and setCompact() to arrange() alone, so content and layout change
 * independently. Clicks on the completed, share and add buttons call the hooks and leave m_state
 * as it is; the page answers with a new state. projectCreatorName() works out a text that fits the
 * state's creator field.
 */
#include "features/projects/presentation/project_header.h"

#include "features/display/presentation/display_button.h"
#include "features/members/domain/member_display_name.h"
#include "features/navigation/presentation/project_menu_button.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/chip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace korvane {

// Makes one pass over the members with two levels of match: the creator's own row wins and ends
// the loop, while an owner's row is merely remembered in case no such row follows. With a viewer A
// and an owner B listed and a creator who is not among them, the result is B's name. The signed-in
// check comes last, so it applies when neither row was found.
QString projectCreatorName(const ProjectEntry& project, const QList<ProjectMemberRow>& members,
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
        // Testing `!name` keeps the first owner met; a later owner does not replace it.
        if (!name && row.member.role == QStringLiteral("owner"))
            name = shown;
    }
    // project.userId has a value by now, so an absent userId cannot compare equal and a signed-out
    // reader does not get this text.
    if (!name && userId == project.userId)
        name = QStringLiteral("Вы");
    return name.value_or(QString());
}

namespace {

AppButton* toolbarButton(const QString& text, AppButtonVariant variant, const QString& name, QWidget* parent)
{
    auto* button = new AppButton(text, variant, parent);
    button->setObjectName(name);
    button->setCompact(true);
    // Buttons may shrink (their labels elide) so the header never holds the window wide.
    button->setMinimumWidth(44);
    return button;
}

} // namespace

// The body reads m_state and m_hooks, not the parameters, which have been moved from. arrange()
// and showState() run last because they use the widgets made above them without null checks.
// m_compact is still false here, so the first arrangement is the wide one.
ProjectHeader::ProjectHeader(ProviderScope& scope, const ShellActions& actions, ProjectHeaderState state,
                             ProjectHeaderHooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
    , m_hooks(std::move(hooks))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("projectHeader"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(6);

    m_title = new AppLabel(QString(), AppTextStyles::pageTitle(), this);
    m_title->setObjectName(QStringLiteral("projectTitle"));
    m_title->setWordWrap(true);
    // Caps the wrapped title at two lines: with a line spacing of 24 the limit is 24 * 2 + 4 = 52
    // pixels.
    m_title->setMaximumHeight(m_title->fontMetrics().lineSpacing() * 2 + 4);
    // Ignoring the horizontal size hint lets the layout decide the width, so a long name wraps
    // instead of widening the header.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_eventPill = new AppLabel(QStringLiteral("Мероприятия"), AppTextStyles::caption(), this);
    m_eventPill->setObjectName(QStringLiteral("eventPill"));
    m_eventPill->setTone(AppColorToken::Accent);
    m_eventPill->setToolTip(QStringLiteral("Шаблон мероприятий"));

    m_completedToggle = toolbarButton(QString(), AppButtonVariant::Ghost, QStringLiteral("showCompletedToggle"), this);
    // Asks for the opposite of the state now shown. The label changes when the new value returns
    // through setState(), so the button does not run ahead of the stored preference. The check
    // matters because calling an empty std::function throws.
    connect(m_completedToggle, &AppButton::clicked, this, [this] {
        if (m_hooks.setShowCompleted)
            m_hooks.setShowCompleted(!m_state.showCompleted);
    });
    // The display panel; its completed switch is the project's own view preference.
    DisplayPanelInputs display{QStringLiteral("project:") + m_state.project.id, true, m_hooks.showCompleted,
                               m_hooks.setShowCompleted};
    // The panel shares the showCompleted value and the setter with the toggle above, so both act
    // on one preference. Its key comes from the project id given at construction ("project:p7" for
    // id p7) and setState() does not renew it, so a header belongs to one project.
    m_display = new DisplayButton(scope, std::move(display), true, this);
    // Everyone sees who shares the project; managing it is decided inside.
    m_share = toolbarButton(QStringLiteral("Общий доступ"), AppButtonVariant::Secondary, QStringLiteral("shareButton"), this);
    m_share->setAppIcon(AppIcon::PersonAdd);
    connect(m_share, &AppButton::clicked, this, [this] {
        if (m_hooks.openMembers)
            m_hooks.openMembers();
    });
    m_add = toolbarButton(QString(), AppButtonVariant::Secondary, QStringLiteral("addSectionButton"), this);
    m_add->setAppIcon(AppIcon::Plus);
    connect(m_add, &AppButton::clicked, this, [this] {
        if (m_hooks.add)
            m_hooks.add();
    });
    m_menu = new ProjectMenuButton(m_state.project, 22, actions, this);

    // The icon and the name sit in one container so that showState() can hide both with a single
    // call.
    m_creatorLine = new QWidget(this);
    auto* line = new QHBoxLayout(m_creatorLine);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(new AppIconView(AppIcon::Person, 14, AppColorToken::TextMuted, m_creatorLine));
    m_creator = new AppLabel(QString(), AppTextStyles::caption(), m_creatorLine);
    m_creator->setObjectName(QStringLiteral("creatorLine"));
    m_creator->setTone(AppColorToken::TextMuted);
    line->addWidget(m_creator, 1);

    m_readOnly = new Chip(AppIcon::Eye, QStringLiteral("Только просмотр"), this);
    m_readOnly->setObjectName(QStringLiteral("readOnlyChip"));
    m_readOnly->setTone(ChipTone::Surface);
    m_readOnly->setInteractive(false);

    arrange();
    showState();
}

// An equal state returns early, which spares the widgets needless updates. Rows do not depend on
// the state, so arrange() is not called.
void ProjectHeader::setState(ProjectHeaderState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    showState();
}

void ProjectHeader::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    arrange();
}

// Puts the same widgets into the rows of the wide or the compact header. Taking a
// row layout away frees its items, never the widgets in them.
void ProjectHeader::arrange()
{
    // takeAt() returns null once the layout is empty, which ends both loops. For a nested row,
    // item->layout() is the item itself, so the row is emptied first and then deleted once, as
    // `item`. One level of nesting is handled, which matches the rows built below.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QLayout* row = item->layout()) {
            while (QLayoutItem* inner = row->takeAt(0))
                delete inner;
        }
        delete item;
    }
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    if (m_compact) {
        // A phone-wide row cannot give a wrapped title its second line: it stands alone.
        m_column->addWidget(m_title);
        // The stretch takes the place of the title and keeps the buttons at the right edge.
        titleRow->addStretch(1);
    } else {
        titleRow->addWidget(m_title, 1);
    }
    titleRow->addWidget(m_eventPill);
    titleRow->addWidget(m_completedToggle);
    titleRow->addWidget(m_display);
    if (!m_compact) {
        titleRow->addWidget(m_share);
        titleRow->addWidget(m_add);
    }
    titleRow->addWidget(m_menu, 0, Qt::AlignTop);
    // On a phone the title stands alone on its row: who created the project reads
    // right under it, above the buttons.
    if (m_compact)
        m_column->addWidget(m_creatorLine);
    // From here m_column owns the row, which is how the next arrange() finds and frees it. Widgets
    // hidden by showState() stay hidden when they change rows, since Qt does not show an
    // explicitly hidden child again on adding it to a layout.
    m_column->addLayout(titleRow);
    if (!m_compact)
        m_column->addWidget(m_creatorLine);
    m_column->addWidget(m_readOnly, 0, Qt::AlignLeft);
    if (m_compact) {
        // The share button and the add control share the row equally.
        auto* actionsRow = new QHBoxLayout;
        actionsRow->setSpacing(8);
        actionsRow->addWidget(m_share, 1);
        actionsRow->addWidget(m_add, 1);
        m_column->addLayout(actionsRow);
    }
}

// Copies m_state into the widgets and touches no layout, so it can run at any time after
// construction. canEdit drives the add button and the read-only chip in opposite directions: one
// of the two is shown, never both.
void ProjectHeader::showState()
{
    const ProjectEntry& project = m_state.project;
    m_title->setText(project.name);
    m_eventPill->setVisible(project.isEvent);
    // The label names what a click will do when completed tasks are shown, and what can be
    // revealed when they are not.
    m_completedToggle->setText(m_state.showCompleted ? QStringLiteral("Скрыть выполненные") : QStringLiteral("Выполненные"));
    m_add->setText(project.isEvent ? QStringLiteral("Мероприятие") : QStringLiteral("Добавить раздел"));
    m_add->setVariant(project.isEvent ? AppButtonVariant::Primary : AppButtonVariant::Secondary);
    m_add->setVisible(m_state.canEdit);
    m_menu->setProject(project);
    m_creator->setText(QStringLiteral("Создатель: ") + m_state.creator);
    // An empty creator hides the whole line, so the bare "Создатель: " prefix set above is not
    // seen.
    m_creatorLine->setVisible(!m_state.creator.isEmpty());
    m_readOnly->setVisible(!m_state.canEdit);
}

} // namespace korvane
