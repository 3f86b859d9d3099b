/*
 * Shows the user's projects as a grid of cards with the archived ones listed below, under a header
 * that opens the templates or creates a project. The screen listens to three live values (active
 * projects, archived projects and members), and a change of any runs rebuild(). That picks one
 * body state, brings up its block and then brings cards and archive rows in line with the data.
 * Blocks, cards and unchanged rows are reused across updates, so focus and open menus survive.
 * Opening a project goes through the shell actions, and restoring one through the project
 * controller.
 */
#include "features/projects/presentation/projects_screen.h"

#include "features/auth/application/current_user.h"
#include "features/projects/application/project_controller.h"
#include "features/projects/application/project_providers.h"
#include "features/projects/presentation/project_card.h"
#include "features/projects/presentation/project_form_dialog.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/project_grid.h"
#include "features/shell/domain/project_color.h"
#include "features/navigation/presentation/project_menu_button.h"
#include "features/navigation/presentation/shell_actions_provider.h"
#include "shared/widgets/app_icon.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/skeleton_project_card.h"
#include "shared/widgets/keyed_widgets.h"
#include "shared/widgets/user_write.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kMaxContentWidth = 980;
constexpr int kMenuIconSize = 20;

// A dimmed archived project: an archive icon, the muted name and, for those who may
// change the project, "Восстановить".
class ArchivedProjectRow : public QWidget
{
public:
    ArchivedProjectRow(const ProjectEntry& project, bool canRestore, std::function<void()> onOpen,
                       std::function<void()> onRestore, QWidget* parent)
        : QWidget(parent)
        , m_onOpen(std::move(onOpen))
    {
        setObjectName(QStringLiteral("archivedProject:") + project.id);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(52);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 0, 10, 0);
        row->setSpacing(10);
        row->addWidget(new AppIconView(AppIcon::Archive, 18, AppColorToken::TextMuted, this));
        m_name = new AppLabel(project.name, AppTextStyles::body(), this);
        m_name->setTone(AppColorToken::TextMuted);
        m_name->setMinimumWidth(40);
        // With the Ignored policy a long name does not ask for its full width; the label takes
        // what the row has left, down to the 40 pixels above.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_fullName = project.name;
        row->addWidget(m_name, 1);
        // Without the right to restore there is no button at all, and onRestore is dropped unused.
        if (canRestore) {
            auto* restore = new AppButton(QStringLiteral("Восстановить"), AppButtonVariant::Ghost, this);
            restore->setObjectName(QStringLiteral("restoreButton"));
            restore->setCompact(true);
            connect(restore, &AppButton::clicked, this, [onRestore = std::move(onRestore)] { onRestore(); });
            row->addWidget(restore);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The opacity holds for this painter alone. The icon and the labels are child widgets that
        // paint themselves, so they are dimmed by their muted tone instead.
        painter.setOpacity(0.6);
        QPainterPath frame;
        // The half pixel inset puts the one pixel border on whole pixels: in a row 300 wide the
        // path runs from 0.5 to 299.5, and the stroke covers 0 to 300 without being cut off.
        frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(frame, AppColors::surface());
        painter.setPen(QPen(AppColors::borderMuted(), 1));
        painter.drawPath(frame);
    }

    void resizeEvent(QResizeEvent*) override
    {
        // Elides the full name and not the label's present text, or a row that was narrowed and
        // then widened would keep its dots.
        m_name->setText(m_name->fontMetrics().elidedText(m_fullName, Qt::ElideRight, m_name->width()));
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && m_onOpen)
            m_onOpen();
    }

private:
    std::function<void()> m_onOpen;
    AppLabel* m_name = nullptr;
    // The name as stored; the label itself may hold a shortened form of it.
    QString m_fullName;
};

} // namespace

// The order matters: the body layout must exist before rebuild() runs, as that adds blocks to it.
// The closing call to rebuild() shows what the providers hold already, since the signal tells only
// of later changes.
ProjectsScreen::ProjectsScreen(ProviderScope& scope, ShellActions actions, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("projectsScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget;
    m_content->setMaximumWidth(kMaxContentWidth);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* title = new AppLabel(QStringLiteral("Проекты"), AppTextStyles::pageTitle(), m_content);
    // The title keeps its whole word; on a phone the buttons give way and elide.
    title->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    header->addWidget(title, 1);
    auto* templates = new AppButton(QStringLiteral("Шаблоны"), AppButtonVariant::Secondary, m_content);
    templates->setObjectName(QStringLiteral("templatesButton"));
    connect(templates, &AppButton::clicked, this,
            [this] {
                if (m_actions.openTemplateGallery)
                    m_actions.openTemplateGallery();
            });
    auto* create = new AppButton(QStringLiteral("Создать проект"), AppButtonVariant::Primary, m_content);
    create->setObjectName(QStringLiteral("createProjectButton"));
    create->setAppIcon(AppIcon::Plus);
    connect(create, &AppButton::clicked, this, [this] { createAndOpenProject(this, m_scope, m_actions.navigate); });
    header->addWidget(templates);
    header->addWidget(create);
    column->addLayout(header);
    // resizeEvent() takes the first of these for the templates button, so the order is part of the
    // contract.
    m_headerButtons = {templates, create};

    m_body = new QVBoxLayout;
    m_body->setSpacing(0);
    column->addLayout(m_body);
    // The stretch takes the spare height, so a short body stays at the top of the page.
    column->addStretch(1);
    outer->addWidget(makeCentredScrollPage(m_content, kMaxContentWidth, QMargins(24, 32, 24, 32)));

    const auto active = m_scope.read(projectsProvider);
    const auto archived = m_scope.read(archivedProjectsProvider);
    const auto members = m_scope.read(allProjectMembersProvider);
    for (const std::shared_ptr<LiveValueBase>& source : std::initializer_list<std::shared_ptr<LiveValueBase>>{active, archived, members}) {
        // Holding the shared pointers keeps the watched values alive as long as the screen.
        m_sources.push_back(source);
        connect(source.get(), &LiveValueBase::changed, this, &ProjectsScreen::rebuild);
    }
    rebuild();
}

ProjectsScreen::~ProjectsScreen() = default;

// Everything here is worked out from the current width alone, so crossing the threshold back and
// forth restores the wide look.
void ProjectsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = width() < kCompactBelow;
    for (AppButton* button : std::as_const(m_headerButtons)) {
        button->setCompact(compact);
        // Narrow windows elide the labels rather than being held wide.
        button->setMinimumWidth(compact ? 40 : 0);
    }
    // A phone's row has room for the title and one whole button; the templates stay one
    // tap away on the browse page.
    if (!m_headerButtons.isEmpty())
        m_headerButtons.first()->setVisible(!compact);
    // The wide margins repeat those given to makeCentredScrollPage() in the constructor; changing
    // one means changing both.
    if (auto* page = findChild<QScrollArea*>())
        page->widget()->layout()->setContentsMargins(compact ? QMargins(16, 20, 16, 20) : QMargins(24, 32, 24, 32));
}

// A live change of the projects or their members updates the cards in place: a card's
// menu button may hold the focus or be the host of an open menu.
void ProjectsScreen::rebuild()
{
    const AsyncValue<ProjectList>& active = m_scope.read(projectsProvider)->value();
    const AsyncValue<ProjectList>& archivedValue = m_scope.read(archivedProjectsProvider)->value();
    // While the archive is loading or has failed it counts as empty, so it never holds up the
    // active projects.
    const ProjectList archived = archivedValue.hasData() ? archivedValue.value() : ProjectList();
    // Loading and failure follow the active projects alone. Empty needs both lists empty: no
    // active projects but two archived ones give Listed, with an empty grid above the archive.
    const Body body = active.isLoading()                               ? Body::Loading
        : active.hasError()                                            ? Body::Failed
        : active.value().isEmpty() && archived.isEmpty()               ? Body::Empty
                                                                       : Body::Listed;
    // This goes first because making the Listed block is what creates the grid and the archive
    // spot that the next steps fill. While loading or failed, the cards are left as they were in
    // their hidden block.
    showBody(body);
    // Emptied, the kept grid lets its cards go too.
    if (body == Body::Listed || (body == Body::Empty && m_grid)) {
        showCards(active.value());
        showArchive(archived);
    }
}

// Each state is a kept block shown in turn: the last project going or the first one
// coming never takes a focused or pressed button away.
void ProjectsScreen::showBody(Body body)
{
    // Most live changes keep the state, and then no block's visibility is touched.
    if (body == m_shownBody)
        return;
    m_shownBody = body;
    // blockOf() files a new block in m_blocks before the loop runs, so the loop covers it as well
    // and leaves exactly one visible.
    QWidget* shown = body == Body::None ? nullptr : blockOf(body);
    for (QWidget* block : std::as_const(m_blocks))
        block->setVisible(block == shown);
}

QWidget* ProjectsScreen::blockOf(Body body)
{
    QWidget*& block = m_blocks[int(body)];
    // A block is made the first time its state is shown and then kept for the life of the screen.
    if (!block) {
        block = makeBlock(body);
        m_body->addWidget(block);
    }
    return block;
}

// Besides returning the block, the Listed case sets m_grid and m_archiveSpot. Until that has
// happened m_grid is null, which rebuild() checks before it touches the cards of an empty page.
QWidget* ProjectsScreen::makeBlock(Body body)
{
    switch (body) {
    case Body::Loading: {
        auto* grid = new ProjectGrid(m_content);
        grid->setObjectName(QStringLiteral("projectsLoading"));
        for (int i = 0; i < 6; ++i)
            grid->addCard(new SkeletonProjectCard);
        return grid;
    }
    case Body::Failed:
        return new ErrorState(QStringLiteral("Не удалось загрузить данные. Попробуйте позже."), m_content);
    case Body::Empty: {
        auto* block = new QWidget(m_content);
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 48, 0, 0);
        auto* empty = new EmptyState(QStringLiteral("Проектов пока нет"), QStringLiteral("Создайте проект для группировки задач."),
                                     QStringLiteral("Создать проект"),
                                     [this] { createAndOpenProject(this, m_scope, m_actions.navigate); }, block);
        empty->setObjectName(QStringLiteral("projectsEmpty"));
        column->addWidget(empty);
        return block;
    }
    // None is never asked for, as showBody() answers it with no block. Listed is built below the
    // switch, where its variables need no scope of their own.
    case Body::None:
    case Body::Listed:
        break;
    }
    auto* listed = new QWidget(m_content);
    auto* column = new QVBoxLayout(listed);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_grid = new ProjectGrid(listed);
    m_grid->setObjectName(QStringLiteral("projectGrid"));
    column->addWidget(m_grid);
    m_archiveSpot = new QVBoxLayout;
    m_archiveSpot->setContentsMargins(0, 0, 0, 0);
    m_archiveSpot->setSpacing(0);
    column->addLayout(m_archiveSpot);
    return listed;
}

// Matches cards to projects by id. With cards A, B, C and projects C, A, D, the cards of C and A
// are updated and reused, D gets a new one, and B stays behind in m_cards until the map is
// replaced. The grid is then given C, A, D in that order.
void ProjectsScreen::showCards(const ProjectList& projects)
{
    QList<QWidget*> cards;
    QHash<QString, ProjectCard*> kept;
    QHash<QString, ProjectMenuButton*> keptMenus;
    for (const ProjectEntry& project : projects) {
        // Cards and menus are stored and taken in pairs under the same id, so a card that is found
        // has its menu too, and the branch below uses it without a test.
        ProjectCard* card = m_cards.take(project.id);
        ProjectMenuButton* menu = m_menus.take(project.id);
        if (card) {
            card->setProject(project);
            menu->setProject(project);
        } else {
            menu = new ProjectMenuButton(project, kMenuIconSize, m_actions);
            // The card is given its menu button when made, so the button comes first. The click
            // handler keeps only the id, which stays right when the card's project is updated
            // later.
            card = new ProjectCard(project, menu, [this, id = project.id] {
                if (m_actions.navigate)
                    m_actions.navigate(QStringLiteral("/projects/") + id);
            });
        }
        kept.insert(project.id, card);
        keptMenus.insert(project.id, menu);
        cards << card;
    }
    // The cards of projects that went are left out, and the grid lets them go.
    m_cards = kept;
    m_menus = keptMenus;
    m_grid->setCards(cards);
}

// Rows are compared as pairs of project and right to restore, so a change of members alone can add
// or remove a button.
void ProjectsScreen::showArchive(const ProjectList& archived)
{
    const AsyncValue<QList<ProjectMemberRow>>& members = m_scope.read(allProjectMembersProvider)->value();
    const std::optional<QString> userId = currentUserId();
    QList<std::pair<ProjectEntry, bool>> rows;
    for (const ProjectEntry& project : archived)
        rows.append({project, members.hasData() && canEditProject(project, membersOf(members.value(), project.id), userId)});
    // Also the way out when there has never been an archived project: both lists are empty, and
    // the section is not even built.
    if (rows == m_archiveShown)
        return;
    m_archiveShown = rows;
    if (!m_archiveSection) {
        m_archiveSection = buildArchiveSection();
        m_archiveSpot->addWidget(m_archiveSection);
    }
    // Once built, the section is hidden rather than removed when the last archived project goes.
    m_archiveSection->setVisible(!rows.isEmpty());
    m_archiveCount->setText(QString::number(rows.size()));
    // Rows that show the same stay: a "Восстановить" button may hold the focus.
    QList<KeyedWidget> entries;
    for (const auto& [project, canRestore] : rows) {
        // The id says which row it is, and the list beside it what the row shows. Whatever
        // ArchivedProjectRow displays has to be in that list, or a change of it would leave the
        // old row standing.
        entries.append({project.id, QVariantList{QVariant::fromValue(project), canRestore},
                        [this, project, canRestore] {
                            return static_cast<QWidget*>(new ArchivedProjectRow(
                                project, canRestore,
                                [this, id = project.id] {
                                    if (m_actions.navigate)
                                        m_actions.navigate(QStringLiteral("/projects/") + id);
                                },
                                [this, project] { restore(project); }, m_archiveSection));
                        }});
    }
    m_archiveRows->show(entries);
}

// Makes the frame once: the heading, a count left blank for showArchive() to fill, and the layout
// whose rows m_archiveRows looks after.
QWidget* ProjectsScreen::buildArchiveSection()
{
    auto* section = new QWidget(m_content);
    section->setObjectName(QStringLiteral("archiveSection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 28, 0, 0);
    column->setSpacing(8);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new AppLabel(QStringLiteral("Архив"), AppTextStyles::sectionTitle(), section));
    m_archiveCount = new AppLabel(QString(), AppTextStyles::caption(), section);
    m_archiveCount->setObjectName(QStringLiteral("archiveCount"));
    m_archiveCount->setTone(AppColorToken::TextMuted);
    heading->addWidget(m_archiveCount);
    heading->addStretch(1);
    column->addLayout(heading);
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    column->addLayout(rows);
    m_archiveRows = std::make_unique<KeyedWidgets>(rows);
    return section;
}

// Writes only the archived flag and moves no widgets itself: the row leaves and the card appears
// when the watched lists change.
void ProjectsScreen::restore(const ProjectEntry& project)
{
    QPointer<ProjectsScreen> guard(this);
    ProjectChanges changes;
    changes.isArchived = false;
    if (!runUserWrite(this, [&] { m_scope.read(projectControllerProvider)->updateProject(project.id, changes); }))
        return;
    // The screen may be gone once the write returns, so the guard is asked before `this` serves as
    // the snack's host.
    if (guard)
        AppSnack::show(this, QStringLiteral("Проект «") + project.name + QStringLiteral("» восстановлен"));
}

// The screen gets its own copy of the shell actions and is made without a parent, so the caller
// has to take it over.
QWidget* createProjectsScreen(ProviderScope& scope, const RouteMatch&)
{
    return new ProjectsScreen(scope, *scope.read(shellActionsProvider));
}

} // namespace korvane
