/*
 * Builds the sidebar and keeps it in step with ShellNavData. Fixed rows are made once, while the
 * favourites and projects below them are rebuilt when the projects, labels or favourite labels
 * differ from those last built. What the user does leaves through the ShellActions callbacks, each
 * tested before its call because it may be unset. The current path is kept in m_path, from which
 * the selected row is worked out. A rename request waits until a row that can answer it exists.
 */
#include "features/shell/presentation/desktop_sidebar.h"

#include "features/shell/application/shell_nav_data.h"
#include "features/shell/application/sidebar_rename_request.h"
#include "features/shell/domain/project_color.h"
#include "features/navigation/domain/task_drop_target.h"
#include "shared/widgets/layout_order.h"
#include "shared/widgets/retire_widget.h"
#include "shared/util/best_effort.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/focus_ring.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "features/shell/presentation/sidebar_nav_row.h"
#include "shared/widgets/thin_scroll_area_style.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

namespace korvane {

namespace {

constexpr int kWideSidebar = 300;
constexpr int kNarrowSidebar = 252;
constexpr int kWideFromWindowWidth = 1000;

// The product badge and name at the top.
class SidebarHeader : public QWidget
{
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {200, 44}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The badge spans x 4 to 32 and the name starts at 42, a gap of 10 pixels; a change to the
        // badge has to move the text too. The icon is inset by 5 on each side, which leaves it 18
        // by 18.
        const QRectF badge(4, 8, 28, 28);
        QColor border = AppColors::accent();
        border.setAlphaF(0.36);
        painter.setPen(QPen(border, 1));
        painter.setBrush(AppColors::accentMuted());
        painter.drawRoundedRect(badge, 8, 8);
        paintAppIcon(painter, AppIcon::Check, badge.adjusted(5, 5, -5, -5), AppColors::accent());
        painter.setPen(AppColors::textPrimary());
        QFont name = AppTextStyles::taskTitle().font;
        name.setWeight(QFont::Bold);
        painter.setFont(name);
        painter.drawText(QRectF(42, 0, width() - 42, height()), Qt::AlignVCenter, QStringLiteral("Korvane"));
    }
};

// A button drawn as a search field; it opens the command palette.
class SidebarSearchButton : public QWidget
{
public:
    explicit SidebarSearchButton(std::function<void()> open, QWidget* parent)
        : QWidget(parent)
        , m_open(std::move(open))
    {
        setObjectName(QStringLiteral("sidebarSearch"));
        setFixedHeight(38);
        setCursor(Qt::PointingHandCursor);
        // The field can be reached with Tab, but a click does not take the focus away from where
        // it was.
        setFocusPolicy(Qt::TabFocus);
        setToolTip(QStringLiteral("Поиск и команды (Ctrl+K)"));
        setAccessibleName(QStringLiteral("Открыть палитру команд"));
        // Makes Qt repaint the widget when the pointer enters or leaves; the border colour in
        // paintEvent depends on that.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half pixels put the one-pixel pen on pixel centres, so the straight edges stay sharp
        // under antialiasing.
        const QRectF box = QRectF(rect()).adjusted(0.5, 2.5, -0.5, -2.5);
        painter.setPen(QPen(underMouse() || hasFocus() ? AppColors::accent() : AppColors::border(), 1));
        painter.setBrush(AppColors::bgElevated());
        painter.drawRoundedRect(box, 8, 8);
        paintAppIcon(painter, AppIcon::Search, QRectF(10, (height() - 16) / 2.0, 16, 16),
                       AppColors::textMuted());
        painter.setFont(AppTextStyles::sidebarItem().font);
        painter.setPen(AppColors::textMuted());
        // Starting at 34 with a width of width() - 100, the text ends 66 pixels before the right
        // edge, which leaves room for the key chip.
        painter.drawText(QRectF(34, 0, width() - 100, height()), Qt::AlignVCenter, QStringLiteral("Поиск"));
        const QString chip = QStringLiteral("Ctrl K");
        painter.setFont(AppTextStyles::caption().font);
        // The chip grows with its font: the measured text plus 6 pixels on either side.
        const int chipWidth = painter.fontMetrics().horizontalAdvance(chip) + 12;
        const QRectF chipBox(width() - chipWidth - 8, (height() - 20) / 2.0, chipWidth, 20);
        painter.setPen(QPen(AppColors::border(), 1));
        painter.setBrush(AppColors::sidebar());
        painter.drawRoundedRect(chipBox, 5, 5);
        painter.setPen(AppColors::textMuted());
        painter.drawText(chipBox, Qt::AlignCenter, chip);
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (m_open)
            m_open();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Other keys go on to the base class, which leaves them unaccepted so that a parent can
        // still handle them.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Space) && m_open)
            m_open();
        else
            QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_open;
};

// Used for a project's favourite row and its ordinary row alike, so both have the same route. The
// id placed in the route is what projectIdFromRoute later reads back for renaming, the menu and
// rename requests.
SidebarItem projectItem(const ProjectEntry& project)
{
    return SidebarItem{QStringLiteral("/projects/") + project.id, project.name, AppIcon::Dot, std::nullopt,
                       QColor::fromRgba(projectColorArgb(project.color))};
}

} // namespace

// Builds the lasting parts from top to bottom, connects the signals, then fills in counts and
// sections itself, since no change signal need arrive after construction. The data and the rename
// request are held by reference and must outlive the sidebar.
DesktopSidebar::DesktopSidebar(ShellNavData& data, SidebarRenameRequest& renameRequest, ShellActions actions,
                               QWidget* syncPill, QWidget* parent)
    : QWidget(parent)
    , m_data(data)
    , m_renameRequest(renameRequest)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("desktopSidebar"));
    setFixedWidth(kNarrowSidebar);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 10);
    column->setSpacing(8);

    column->addWidget(new SidebarHeader(this));

    auto* addTask = new QPushButton(QStringLiteral("Добавить задачу"), this);
    addTask->setObjectName(QStringLiteral("sidebarAddTask"));
    addTask->setIcon(appQIcon(AppIcon::Plus, Qt::white));
    addTask->setCursor(Qt::PointingHandCursor);
    addTask->setMinimumHeight(38);
    addTask->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px;"
                                          " font-weight: 600; padding: 0 12px; }"
                                          "QPushButton:hover { background: %2; }")
                               .arg(AppColors::accent().name(), AppColors::accent().lighter(110).name()));
    FocusRing::attach(addTask, 8);
    connect(addTask, &QPushButton::clicked, this, [this] {
        if (m_actions.openQuickAdd)
            m_actions.openQuickAdd();
    });
    column->addWidget(addTask);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sidebarScroll"));
    // The content takes the viewport's width, which it has to, as horizontal scrolling is switched
    // off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(thinScrollAreaStyle());
    auto* content = new QWidget(scroll);
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 4, 8, 4);
    list->setSpacing(0);
    list->addWidget(new SidebarSearchButton(
        [this] {
            if (m_actions.openCommandPalette)
                m_actions.openCommandPalette();
        },
        content));
    list->addSpacing(8);

    // The counts start empty; refreshCounts sets them for the inbox, today, upcoming and assigned
    // rows.
    const SidebarItem fixed[] = {
        {QStringLiteral("/inbox"), QStringLiteral("Входящие"), AppIcon::Inbox, std::nullopt, std::nullopt},
        {QStringLiteral("/today"), QStringLiteral("Сегодня"), AppIcon::CalendarDay, std::nullopt, std::nullopt},
        {QStringLiteral("/upcoming"), QStringLiteral("Предстоящее"), AppIcon::EventNote, std::nullopt,
         std::nullopt},
        {QStringLiteral("/assigned"), QStringLiteral("Мои задачи"), AppIcon::Person, std::nullopt, std::nullopt},
        {QStringLiteral("/filters"), QStringLiteral("Фильтры и метки"), AppIcon::Grid, std::nullopt,
         std::nullopt},
        {QStringLiteral("/habits"), QStringLiteral("Привычки"), AppIcon::CheckCircleOutline, std::nullopt, std::nullopt},
        {QStringLiteral("/reports"), QStringLiteral("Отчёты"), AppIcon::BarChart, std::nullopt, std::nullopt},
        {QStringLiteral("/archive"), QStringLiteral("Архив"), AppIcon::Archive, std::nullopt, std::nullopt},
        {QStringLiteral("/templates"), QStringLiteral("Шаблоны"), AppIcon::Dashboard, std::nullopt,
         std::nullopt},
    };
    for (const SidebarItem& item : fixed) {
        SidebarNavRow* row = addRow(list, item);
        // addRow has already connected the tap to navigation. That connection has to go before the
        // new one is made, or one tap would both navigate and open the gallery.
        if (item.route == QStringLiteral("/templates")) {
            // Opens the gallery; never a location of its own.
            disconnect(row, &SidebarNavRow::tapped, nullptr, nullptr);
            connect(row, &SidebarNavRow::tapped, this, [this] {
                if (m_actions.openTemplateGallery)
                    m_actions.openTemplateGallery();
            });
        }
        // Of the fixed rows, this is the one that tasks can be dropped on.
        if (item.route == QStringLiteral("/inbox"))
            makeDropTarget(row);
        m_fixedRows.append(row);
    }

    // The changing rows get a container of their own, so reordering them leaves the search field
    // and the fixed rows alone.
    m_sections = new QWidget(content);
    m_sectionsLayout = new QVBoxLayout(m_sections);
    m_sectionsLayout->setContentsMargins(0, 0, 0, 0);
    m_sectionsLayout->setSpacing(0);
    list->addWidget(m_sections);
    // Takes up the spare height, which keeps the rows together at the top when the list is shorter
    // than the view.
    list->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    // The pill is optional. Adding it to the layout makes the sidebar its parent, and with that
    // its owner.
    if (syncPill)
        column->addWidget(syncPill);
    // Sits in the outer column, so it stays in view while the list scrolls. It has to be set
    // before rebuildSections runs below, because rows() includes it without a null check.
    m_settingsRow = addRow(column, {QStringLiteral("/settings"), QStringLiteral("Настройки"), AppIcon::Gear,
                                    std::nullopt, std::nullopt});

    // Counts are refreshed on every change, but the sections only when their own data differs. If
    // a rename holds a rebuild back, the m_built copies stay old, so the next change signal finds
    // the difference again.
    connect(&m_data, &ShellNavData::changed, this, [this] {
        refreshCounts();
        if (!m_sectionsBuilt || m_data.projects() != m_builtProjects || m_data.labels() != m_builtLabels
            || m_data.favoriteLabelIds() != m_builtFavouriteLabels)
            rebuildSections();
    });
    // Covers a request made while its row is already there; rebuildSections covers one whose row
    // appears later.
    connect(&m_renameRequest, &SidebarRenameRequest::changed, this, &DesktopSidebar::answerRenameRequest);
    refreshCounts();
    rebuildSections();
}

// Makes a row that navigates on a tap. With a null layout the row is left for the caller to place,
// as addSectionRow does.
SidebarNavRow* DesktopSidebar::addRow(QVBoxLayout* layout, const SidebarItem& item)
{
    auto* row = new SidebarNavRow(item, this);
    // The route is read from the row at the moment of the tap, so it follows later setItem calls.
    connect(row, &SidebarNavRow::tapped, this, [this, row] {
        if (m_actions.navigate)
            m_actions.navigate(row->item().route);
    });
    row->setSelected(isSidebarRouteActive(m_path, item.route) && item.route != QStringLiteral("/templates"));
    if (layout)
        layout->addWidget(row);
    return row;
}

// The title is created under m_sections, which must therefore exist before the first call.
QLabel* DesktopSidebar::sectionTitle(const QString& text)
{
    auto* label = new QLabel(text, m_sections);
    label->setFont(AppTextStyles::sectionTitle().font);
    label->setStyleSheet(QStringLiteral("color: %1; padding: 16px 12px 6px 12px;").arg(AppColors::textMuted().name()));
    return label;
}

// Brings the section rows in line with the data in four steps: gather the wanted items, match them
// to existing rows by key, retire the rows no longer wanted, and lay out the result. A favourite
// project with id 42 has two rows, keyed "favourite:/projects/42" and "project:42".
void DesktopSidebar::rebuildSections()
{
    // A row in the middle of a rename keeps its place until the rename ends.
    for (const QPointer<SidebarNavRow>& row : std::as_const(m_sectionRows)) {
        if (row && row->isRenaming())
            return;
    }
    const QList<ProjectEntry> projects = m_data.projects();
    // Recorded only after the rename check above, so that a rebuild that was put off is not taken
    // for done.
    m_builtProjects = projects;
    m_builtLabels = m_data.labels();
    m_builtFavouriteLabels = m_data.favoriteLabelIds();
    m_sectionsBuilt = true;
    // Favourite projects come first, then favourite labels, each group in the order the data
    // gives.
    QList<SidebarItem> favourites;
    for (const ProjectEntry& project : projects) {
        if (project.isFavorite)
            favourites.append(projectItem(project));
    }
    const QSet<QString> favouriteLabels = m_data.favoriteLabelIds();
    for (const LabelEntry& label : m_data.labels()) {
        if (favouriteLabels.contains(label.id))
            favourites.append({QStringLiteral("/labels/") + label.id, label.name, AppIcon::Tag, std::nullopt,
                               QColor::fromRgba(projectColorArgb(label.color))});
    }

    // The same rows are kept, updated and put in the new order: one may hold a drop
    // in progress, the pointer's press or the focus. Keys tell the favourite copy of a
    // project's row from its row under "Мои проекты".
    QHash<QString, SidebarNavRow*> kept;
    // The pointers are guarded, so a row destroyed in the meantime is skipped here and made anew
    // below.
    for (const QPointer<SidebarNavRow>& row : std::as_const(m_sectionRows)) {
        if (row)
            kept.insert(row->property("sectionKey").toString(), row);
    }
    QList<QWidget*> order;
    QList<QPointer<SidebarNavRow>> rows;
    // Taking a row out of kept marks it as used; what remains there afterwards has lost its item.
    // A reused row keeps the handlers that captured its route at creation, which holds only
    // because one key stands for one route. A new kind of key must keep to that.
    auto place = [&](const QString& key, const SidebarItem& item) {
        SidebarNavRow* row = kept.take(key);
        if (row) {
            row->setItem(item);
        } else {
            row = addSectionRow(item);
            row->setProperty("sectionKey", key);
        }
        order.append(row);
        rows.append(row);
    };
    if (!favourites.isEmpty()) {
        order.append(favouritesTitle());
        for (const SidebarItem& item : favourites)
            place(QStringLiteral("favourite:") + item.route, item);
    }
    order.append(projectsHeader());
    for (const ProjectEntry& project : projects)
        place(QStringLiteral("project:") + project.id, projectItem(project));
    // The count on this row is the number of all projects, favourites included.
    place(QStringLiteral("all"), {QStringLiteral("/projects"), QStringLiteral("Все проекты"), AppIcon::Folder,
                                  static_cast<int>(projects.size()), std::nullopt});

    // Each leftover row leaves the layout before it is retired, so the new arrangement does not
    // have to reckon with it.
    for (SidebarNavRow* gone : std::as_const(kept)) {
        m_sectionsLayout->removeWidget(gone);
        retireWidget(gone);
    }
    // The title is hidden rather than deleted, as favouritesTitle hands out the same label when
    // favourites return.
    if (m_favouritesTitle) {
        m_favouritesTitle->setVisible(!favourites.isEmpty());
        if (favourites.isEmpty())
            m_sectionsLayout->removeWidget(m_favouritesTitle);
    }
    arrangeInOrder(m_sectionsLayout, order);
    // Has to come before the next two calls: both walk m_sectionRows, and the rename request may
    // be waiting for a row created just now.
    m_sectionRows = rows;
    refreshSelection();
    answerRenameRequest();
}

// Makes a row for the sections. One whose route names a project also gets renaming, a context menu
// and task drops; the handlers hold a copy of the route, not a reference to the item.
SidebarNavRow* DesktopSidebar::addSectionRow(const SidebarItem& item)
{
    SidebarNavRow* row = addRow(nullptr, item); // placed in order by the caller
    // Changing the parent hides a widget in Qt, so the show() that follows is needed even for a
    // row in a visible sidebar.
    row->setParent(m_sections);
    row->show();
    if (projectIdFromRoute(item.route)) {
        row->setRenameHandler([this, route = item.route](const QString& name) { renameProject(route, name); });
        connect(row, &SidebarNavRow::secondaryTapped, this,
                [this, route = item.route](const QPoint& at) { showProjectMenu(route, at); });
        connect(row, &SidebarNavRow::renameFailed, this, [this](const QString& message) {
            if (m_actions.showMessage)
                m_actions.showMessage(message);
        });
        makeDropTarget(row);
    }
    return row;
}

// Created on first need and then reused, so a sidebar that has had no favourites has no such
// label.
QLabel* DesktopSidebar::favouritesTitle()
{
    if (!m_favouritesTitle)
        m_favouritesTitle = sectionTitle(QStringLiteral("Избранное"));
    return m_favouritesTitle;
}

// Built once and returned unchanged afterwards. rebuildSections places it even when there are no
// projects, which keeps the button for creating the first one within reach.
QWidget* DesktopSidebar::projectsHeader()
{
    if (m_projectsHeader)
        return m_projectsHeader;
    auto* header = new QWidget(m_sections);
    auto* headerRow = new QHBoxLayout(header);
    // The title keeps its top padding; the button sits level with its text.
    headerRow->setContentsMargins(0, 0, 4, 6);
    // The layout moves the title from m_sections to the header, so the two are shown and moved
    // together.
    headerRow->addWidget(sectionTitle(QStringLiteral("Мои проекты")), 1);
    auto* add = new QPushButton(header);
    add->setObjectName(QStringLiteral("sidebarNewProject"));
    add->setToolTip(QStringLiteral("Новый проект"));
    add->setIcon(appQIcon(AppIcon::Plus, AppColors::textMuted()));
    add->setFlat(true);
    add->setCursor(Qt::PointingHandCursor);
    add->setFixedSize(24, 24);
    add->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 6px; }"
                                      "QPushButton:hover { background: %1; }")
                           .arg(AppColors::sidebarHover().name()));
    FocusRing::attach(add, 6);
    connect(add, &QPushButton::clicked, this, [this] {
        if (m_actions.createProject)
            m_actions.createProject();
    });
    headerRow->addWidget(add, 0, Qt::AlignBottom);
    m_projectsHeader = header;
    return header;
}

// Writes a copy of each item back with its new count. Routes not named here keep the count they
// had, and the section rows are not touched, as rebuildSections sets theirs.
void DesktopSidebar::refreshCounts()
{
    for (SidebarNavRow* row : std::as_const(m_fixedRows)) {
        SidebarItem item = row->item();
        const QString& route = item.route;
        if (route == QStringLiteral("/inbox"))
            item.count = m_data.inboxCount();
        else if (route == QStringLiteral("/today"))
            item.count = m_data.todayCount();
        else if (route == QStringLiteral("/upcoming"))
            item.count = m_data.upcomingCount();
        else if (route == QStringLiteral("/assigned"))
            item.count = m_data.assignedCount();
        row->setItem(item);
    }
}

// The path is stored as well as applied, because addRow reads it to select rows created later.
void DesktopSidebar::setCurrentPath(const QString& path)
{
    m_path = path;
    refreshSelection();
}

// The templates row is left out since it opens a gallery over the current location. Several rows
// may be selected at once: a favourite project's two rows share a route.
void DesktopSidebar::refreshSelection()
{
    for (SidebarNavRow* row : rows())
        row->setSelected(row->item().route != QStringLiteral("/templates") && isSidebarRouteActive(m_path, row->item().route));
}

// Lists the rows from top to bottom: fixed, sections, settings. Section rows that have been
// destroyed are left out.
QList<SidebarNavRow*> DesktopSidebar::rows() const
{
    QList<SidebarNavRow*> all = m_fixedRows;
    for (const QPointer<SidebarNavRow>& row : m_sectionRows) {
        if (row)
            all.append(row);
    }
    all.append(m_settingsRow);
    return all;
}

void DesktopSidebar::adaptToWindowWidth(int windowWidth)
{
    // The limit itself counts as wide: a window of 999 pixels gets 252, one of 1000 gets 300.
    setFixedWidth(windowWidth >= kWideFromWindowWidth ? kWideSidebar : kNarrowSidebar);
}

// Starts the rename on the first row that fits and can be renamed. Favourites come first in
// m_sectionRows, so a favourite project is renamed there if that row allows it. With no fitting
// row the request is not consumed and is tried again after the next rebuild.
void DesktopSidebar::answerRenameRequest()
{
    const std::optional<QString> requested = m_renameRequest.projectId();
    if (!requested)
        return;
    for (const QPointer<SidebarNavRow>& row : std::as_const(m_sectionRows)) {
        if (row && row->canRename() && projectIdFromRoute(row->item().route) == requested) {
            // Consumed before the rename starts, so a later rebuild does not begin the same rename
            // again.
            m_renameRequest.consume();
            row->startRename();
            return;
        }
    }
}

// The project is looked up again when the name arrives, as it may have gone while the user was
// typing; the new name is then dropped.
void DesktopSidebar::renameProject(const QString& route, const QString& name)
{
    const std::optional<QString> id = projectIdFromRoute(route);
    if (!id || !m_data.projectById(*id) || !m_actions.renameProject)
        return;
    m_actions.renameProject(*id, name);
}

// The menu gets the project as the data has it now, not as it was when the row was made. A project
// that is gone opens no menu.
void DesktopSidebar::showProjectMenu(const QString& route, const QPoint& globalPosition)
{
    const std::optional<QString> id = projectIdFromRoute(route);
    const std::optional<ProjectEntry> project = id ? m_data.projectById(*id) : std::nullopt;
    if (!project)
        return;
    if (m_actions.openProjectMenu)
        m_actions.openProjectMenu(this, *project, globalPosition);
}

// A row whose route yields no target gets no handlers. Whether a task is accepted is judged by the
// target found here, while the drop itself reads the row's item afresh, so the message shows its
// current title.
void DesktopSidebar::makeDropTarget(SidebarNavRow* row)
{
    const std::optional<TaskDropTarget> target = taskDropTargetFor(row->item().route);
    if (!target)
        return;
    row->setDropHandler([this, row](const DraggedTask& task) { moveTaskTo(row->item(), task); },
                        [target](const DraggedTask& task) { return target->accepts(task); });
}

// Carries out a drop and then offers to undo it. A move that throws is logged and reported to the
// user, and no undo is offered, as there is nothing to take back. The undo sends the task to the
// project it had before the drop: one dragged from A to B returns to A.
void DesktopSidebar::moveTaskTo(const SidebarItem& item, const DraggedTask& task)
{
    const std::optional<TaskDropTarget> target = taskDropTargetFor(item.route);
    if (!target || !target->accepts(task) || !m_actions.moveTaskToProject)
        return;
    const auto move = m_actions.moveTaskToProject;
    try {
        move(task.id, target->projectId);
    } catch (const std::exception& error) {
        qWarning() << "moving a task failed:" << error.what();
        if (m_actions.showMessage)
            m_actions.showMessage(QStringLiteral("Не удалось переместить задачу"));
        return;
    }
    // The undo may run after the sidebar is gone: it keeps only what it restores.
    AppSnack::undo(this, QStringLiteral("Задача перемещена в «") + item.title + QStringLiteral("»"),
                   [move, id = task.id, previous = task.projectId] {
                       tryBestEffortSync([&] { move(id, previous); });
                   });
}

void DesktopSidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::sidebar());
    painter.setPen(AppColors::border());
    // The dividing line lies on the last pixel column inside the widget: x 251 at a width of 252.
    painter.drawLine(width() - 1, 0, width() - 1, height());
}

} // namespace korvane
