/*
 * Paints and lays out a scrolling page of tappable rows: an account header, fixed destinations,
 * then project groups that fold. The rows are painted by hand on a shared base that handles hover,
 * taps and an optional widget at the right end. One method describes the full list of rows, each
 * with a key, a value for what it shows, a function that makes it and often one that updates it,
 * and passes the list on in one call. That method runs at construction, when the navigation data
 * or the followed profile changes, and when a group is folded. Taps leave through the action
 * callbacks, which may be unset.
 */
#include "features/browse/presentation/browse_screen.h"

#include "features/shell/application/shell_nav_data.h"
#include "features/shell/domain/project_color.h"
#include "features/navigation/presentation/project_menu_button.h"
#include "shared/widgets/app_icon.h"
#include "shared/widgets/thin_scroll_area_style.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/fab_clearance.h"
#include "shared/widgets/keyed_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kMaxContentWidth = 760;
constexpr int kMenuIconSize = 20;

// The rows of the page: tappable over their whole area, filled while hovered.
class TapRow : public QWidget
{
public:
    // `trailingMargin`: the gap kept between a trailing widget and the right edge.
    TapRow(const QString& name, int height, int trailingMargin, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
        , m_trailingMargin(trailingMargin)
    {
        setObjectName(name);
        setFixedHeight(height);
        setCursor(Qt::PointingHandCursor);
        // With this attribute Qt repaints the row when the pointer enters or leaves, so the
        // underMouse() test in paintBackground stays up to date.
        setAttribute(Qt::WA_Hover);
    }

    // A widget placed at the right end of the row, vertically centred.
    void setTrailing(QWidget* trailing)
    {
        // The position is worked out from the widget's current size, so a trailing widget needs
        // its size before it is passed in.
        m_trailing = trailing;
        placeTrailing();
    }

protected:
    QWidget* trailing() const { return m_trailing; }

    // The trailing widget is in no layout, so it has to be moved again whenever the row's width
    // changes.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        placeTrailing();
    }
    // Starts the row's painting with the hover fill.
    void paintBackground(QPainter& painter)
    {
        // The hint stays on after this call, so the icon and text the subclass paints next are
        // smoothed too.
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::surfaceHover());
            // Two pixels are left free above and below. As the list has no spacing, the fills of
            // neighbouring rows would otherwise touch.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0, 2, 0, -2), 10, 10);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt sends the release to the widget that was pressed even when the pointer has left it,
        // so dragging off the row before letting go cancels the tap.
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    // Example for a header 400 wide and 44 high with a 32 by 32 button and a margin of 44: x = 400
    // - 44 - 32 = 324 and y = (44 - 32) / 2 = 6.
    void placeTrailing()
    {
        if (m_trailing)
            m_trailing->move(width() - m_trailingMargin - m_trailing->width(), (height() - m_trailing->height()) / 2);
    }

    std::function<void()> m_onTap;
    // 6 for tiles; 44 for section headers, whose arrow is painted to the right of the button.
    int m_trailingMargin;
    // Null while the row has no trailing widget. The callers create it as a child of the row, so
    // Qt deletes it together with the row.
    QWidget* m_trailing = nullptr;
};

// A destination: icon, title, count.
class BrowseTile : public TapRow
{
public:
    // The base class is initialised before the members, so the object name is built from the title
    // before m_title moves it away.
    BrowseTile(AppIcon icon, QString title, std::optional<QString> count, std::optional<QColor> iconColor,
               std::function<void()> onTap, QWidget* parent)
        : TapRow(QStringLiteral("browseTile:") + title, 48, 6, std::move(onTap), parent)
        , m_icon(icon)
        , m_title(std::move(title))
        , m_count(std::move(count))
        , m_iconColor(iconColor)
    {
        // The title is painted and not held in a label, so assistive tools learn it only from this
        // name.
        setAccessibleName(m_title);
    }

    // A live change: the same tile shows the new title, count and colour.
    void setContent(QString title, std::optional<QString> count, std::optional<QColor> iconColor)
    {
        // Icon, tap action and trailing widget are left as they were made, so a tile may be reused
        // only for the same destination. Both names follow the title, as in the constructor.
        m_title = std::move(title);
        m_count = std::move(count);
        m_iconColor = iconColor;
        setObjectName(QStringLiteral("browseTile:") + m_title);
        setAccessibleName(m_title);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintBackground(painter);
        paintAppIcon(painter, m_icon, QRectF(14, (height() - 22) / 2.0, 22, 22),
                       m_iconColor.value_or(AppColors::accent()));
        QFont font = QWidget::font();
        font.setPixelSize(AppTextStyles::scaled(16));
        // The right edge of the space still free, moved left as things are placed. At width 400
        // with no trailing widget it starts at 386; a count 10 wide is drawn from 376 to 386, and
        // the edge moves to 364, which leaves 364 - 52 = 312 for the title.
        int right = width() - 14;
        if (trailing())
            right = trailing()->x() - 8;
        if (m_count) {
            painter.setFont(font);
            painter.setPen(AppColors::textMuted());
            const int w = painter.fontMetrics().horizontalAdvance(*m_count);
            painter.drawText(QRect(right - w, 0, w, height()), Qt::AlignVCenter, *m_count);
            right -= w + 12;
        }
        painter.setFont(font);
        painter.setPen(AppColors::textPrimary());
        // 52 is where the title starts: the icon ends at 14 + 22 = 36, followed by a gap of 16.
        const QString title = painter.fontMetrics().elidedText(m_title, Qt::ElideRight, right - 52);
        painter.drawText(QRect(52, 0, right - 52, height()), Qt::AlignVCenter, title);
    }

private:
    AppIcon m_icon;
    QString m_title;
    // Without a value no number is painted and the title gets the room; a "0" would be painted
    // like any other count.
    std::optional<QString> m_count;
    std::optional<QColor> m_iconColor;
};

// A group header: title, optional add button, and the expand arrow.
class SectionHeader : public TapRow
{
public:
    SectionHeader(QString title, bool expanded, std::function<void()> onToggle, QWidget* parent)
        : TapRow(QStringLiteral("browseSection:") + title, 44, 44, std::move(onToggle), parent)
        , m_title(std::move(title))
        , m_expanded(expanded)
    {
    }

    // Only the arrow depends on this flag; the rows below come and go through
    // BrowseScreen::rebuild.
    void setExpanded(bool expanded)
    {
        m_expanded = expanded;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintBackground(painter);
        QFont font = AppTextStyles::sectionTitle().font;
        font.setPixelSize(AppTextStyles::scaled(15));
        painter.setFont(font);
        painter.setPen(AppColors::textSecondary());
        // The title ends at width - 86. A 32 wide button with the margin of 44 starts at width -
        // 76, so 10 pixels stay between them.
        painter.drawText(QRect(14, 0, width() - 100, height()), Qt::AlignVCenter, m_title);
        paintAppIcon(painter, m_expanded ? AppIcon::ChevronUp : AppIcon::ChevronDown,
                       QRectF(width() - 34, (height() - 20) / 2.0, 20, 20), AppColors::textMuted());
    }

private:
    QString m_title;
    bool m_expanded;
};

// The round avatar with the initial, then the name.
class BrowseHeader : public QWidget
{
public:
    // There is no setter, and the header's row in rebuild has no update function, so initial and
    // name are fixed for the life of one widget.
    BrowseHeader(QString initial, QString name, QWidget* parent)
        : QWidget(parent)
        , m_initial(std::move(initial))
        , m_name(std::move(name))
    {
        setObjectName(QStringLiteral("browseHeader"));
        setAccessibleName(m_name);
        setFixedHeight(72);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF avatar(14, 14, 44, 44);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::accentMuted());
        painter.drawEllipse(avatar);
        QFont font = AppTextStyles::taskTitle().font;
        font.setWeight(QFont::Bold);
        font.setPixelSize(AppTextStyles::scaled(18));
        painter.setFont(font);
        painter.setPen(AppColors::accent());
        painter.drawText(avatar, Qt::AlignCenter, m_initial);
        painter.setPen(AppColors::textPrimary());
        // The name starts at 72, which is 14 past the avatar's right edge at 58, and 86 = 72 + 14
        // keeps the same margin on the right.
        const QString name = painter.fontMetrics().elidedText(m_name, Qt::ElideRight, width() - 86);
        painter.drawText(QRectF(72, 0, width() - 86, height()), Qt::AlignVCenter, name);
    }

private:
    QString m_initial;
    QString m_name;
};

} // namespace

// The navigation data is held by reference and must outlive the screen; actions and sources are
// the screen's own copies.
BrowseScreen::BrowseScreen(ShellNavData& data, ShellActions actions, Sources sources, QWidget* parent)
    : QWidget(parent)
    , m_data(data)
    , m_actions(std::move(actions))
    , m_sources(std::move(sources))
{
    setObjectName(QStringLiteral("browseScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the holder follow the viewport's width. With the horizontal bar off, content wider than
    // the viewport could not be reached.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(thinScrollAreaStyle());
    // List content stays at most 760 wide, centred, as on the list screens.
    auto* holder = new QWidget(scroll);
    // The layout centres the one width-limited widget: in a viewport 1000 wide, 120 stays free on
    // each side.
    auto* centring = new QHBoxLayout(holder);
    centring->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget(holder);
    m_content->setMaximumWidth(kMaxContentWidth);
    m_list = new QVBoxLayout(m_content);
    // Room at the end so the last rows scroll clear of the shell's add button.
    m_list->setContentsMargins(12, 12, 12, kFabClearance);
    m_list->setSpacing(0);
    // The stretch takes the spare height, so the rows of a short list are not pulled apart.
    m_list->addStretch(1);
    m_rows = std::make_unique<KeyedWidgets>(m_list);
    centring->addWidget(m_content);
    scroll->setWidget(holder);
    outer->addWidget(scroll);
    connect(&m_data, &ShellNavData::changed, this, &BrowseScreen::rebuild);
    // Comes last because it needs m_content as the parent of the rows and m_rows to show them.
    rebuild();
}

// Defined here because the header only declares KeyedWidgets, and unique_ptr needs the complete
// type to delete it. m_rows goes before the child widgets, which the QWidget base deletes
// afterwards.
BrowseScreen::~BrowseScreen() = default;

// Also used for display names: rebuild passes the profile's name when it is not blank.
QString BrowseScreen::initialOf(const std::optional<QString>& email)
{
    const QString trimmed = email.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // Cuts at a grapheme boundary and not after one QChar, so an emoji made of a surrogate pair,
    // or a letter followed by a combining accent, stays whole.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = graphemes.toNextBoundary();
    return trimmed.left(end > 0 ? end : 1).toUpper();
}

// " anna@mail " gives "anna", a text without "@" is kept whole, and "@mail" has nothing before the
// sign and falls back to the guest name.
QString BrowseScreen::nameOf(const std::optional<QString>& email)
{
    const QString trimmed = email.value_or(QString()).trimmed();
    const QString local = trimmed.section(QLatin1Char('@'), 0, 0).trimmed();
    return local.isEmpty() ? QStringLiteral("Гость") : local;
}

// A display name of blanks counts as missing; any other is returned trimmed.
QString BrowseScreen::shownName(const std::optional<QString>& displayName, const std::optional<QString>& email)
{
    const QString trimmed = displayName.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? nameOf(email) : trimmed;
}

// Called on each rebuild, so it returns early while the right profile is already followed. If a
// user is signed in but no query was obtained, the next rebuild tries again.
void BrowseScreen::followProfile()
{
    const std::optional<QString>& userId = m_data.userId();
    if (userId == m_profileUserId && (m_profile || !userId))
        return;
    m_profileUserId = userId;
    // Dropped before the checks below, so after a sign-out or a change of user the earlier user's
    // name is no longer read.
    m_profile.reset();
    if (!userId || !m_sources.watchProfile)
        return;
    m_profile = m_sources.watchProfile(*userId);
    if (m_profile)
        connect(m_profile.get(), &LiveQueryBase::changed, this, &BrowseScreen::rebuild);
}

// Empty in three cases: no profile is followed, the query has no data yet, or it has data but the
// user has no row. The text itself may still be blank, which the callers check.
std::optional<QString> BrowseScreen::displayName() const
{
    if (!m_profile || !m_profile->value().hasData() || !m_profile->value().value())
        return std::nullopt;
    return m_profile->value().value()->displayName;
}

// The flag lives in the screen and not in the header widget, so the choice is kept while the
// section is gone for lack of favourites.
void BrowseScreen::toggleFavourites()
{
    m_favouritesExpanded = !m_favouritesExpanded;
    rebuild();
}

void BrowseScreen::toggleProjects()
{
    m_projectsExpanded = !m_projectsExpanded;
    rebuild();
}

// Describes the whole page from top to bottom in a local list and changes no row widget until
// show() at the end. The order of the appends is the order on the page.
void BrowseScreen::rebuild()
{
    // Rows that show the same stay untouched and a header only turns its arrow: the
    // row under the pointer or holding an open menu is never taken away by a change.
    QList<KeyedWidget> rows;
    // Returns a callback with its own copy of the route, since the tap comes long after this call.
    // The check for an unset action is made at the time of the tap.
    const auto go = [this](const QString& route) {
        return [this, route] {
            if (m_actions.navigate)
                m_actions.navigate(route);
        };
    };
    const auto tile = [&](const QString& key, AppIcon icon, const QString& title, std::optional<QString> count,
                          std::function<void()> onTap, std::optional<QColor> color = std::nullopt,
                          std::optional<ProjectEntry> project = std::nullopt) {
        // Holds whatever can change under one key. The project entry is part of it so that a
        // changed project also reaches the menu button when title and colour are the same. The
        // icon is left out because it is fixed for each key.
        const QVariant look = QVariantList{title, count.value_or(QString()), color ? QVariant(*color) : QVariant(),
                                           project ? QVariant::fromValue(*project) : QVariant()};
        // Captures copies: the parameters of the tile lambda are gone by the time show() gets the
        // rows.
        rows.append({key, look, [this, icon, title, count, onTap, color, project] {
                         auto* made = new BrowseTile(icon, title, count, color, onTap, m_content);
                         if (project)
                             made->setTrailing(new ProjectMenuButton(*project, kMenuIconSize, m_actions, made));
                         return static_cast<QWidget*>(made);
                     },
                     [title, count, color, project](QWidget* widget) {
                         // The cast relies on tile keys being used for BrowseTile rows alone. The
                         // tap action is not renewed here, so a key must stand for one
                         // destination; for projects the id is in both the key and the route.
                         static_cast<BrowseTile*>(widget)->setContent(title, count, color);
                         if (auto* menu = widget->findChild<ProjectMenuButton*>(); menu && project)
                             menu->setProject(*project);
                     }});
    };
    const auto section = [&](const QString& key, const QString& title, bool expanded, std::function<void()> onToggle,
                             bool withAdd) {
        // Only the fold state can change under a section key; title and add button are fixed for
        // it.
        rows.append({key, expanded, [this, title, expanded, onToggle, withAdd] {
                         auto* header = new SectionHeader(title, expanded, onToggle, m_content);
                         if (withAdd)
                             header->setTrailing(newProjectButton(header));
                         return static_cast<QWidget*>(header);
                     },
                     [expanded](QWidget* header) { static_cast<SectionHeader*>(header)->setExpanded(expanded); }});
    };
    // An unknown count gives no text, while a known zero is shown as "0".
    const auto countText = [](std::optional<int> count) -> std::optional<QString> {
        return count ? std::optional<QString>(QString::number(*count)) : std::nullopt;
    };
    // Unlike countText, zero is hidden: 0 gives no text, 3 gives "3".
    const auto unreadText = [](int count) -> std::optional<QString> {
        return count >= 1 ? std::optional<QString>(QString::number(count)) : std::nullopt;
    };

    // Has to run before displayName(), which reads the query chosen here.
    followProfile();
    const std::optional<QString> email = m_sources.userEmail ? m_sources.userEmail() : std::nullopt;
    const std::optional<QString> name = displayName();
    // Keeps initial and name from the same source. The name " Анна " with the e-mail "bob@mail"
    // gives "А" and "Анна"; a blank name gives "B" and "bob".
    const bool named = !name.value_or(QString()).trimmed().isEmpty();
    const QString initial = initialOf(named ? name : email);
    const QString shown = shownName(name, email);
    rows.append({QStringLiteral("header"), QVariantList{initial, shown},
                 [this, initial, shown] { return new BrowseHeader(initial, shown, m_content); }});
    tile(QStringLiteral("inbox"), AppIcon::Inbox, QStringLiteral("Входящие"), countText(m_data.inboxCount()),
         go(QStringLiteral("/inbox")));
    tile(QStringLiteral("assigned"), AppIcon::Person, QStringLiteral("Мои задачи"), countText(m_data.assignedCount()),
         go(QStringLiteral("/assigned")));
    // A source that is not set counts as zero, so the tile appears without a number.
    tile(QStringLiteral("mentions"), AppIcon::At, QStringLiteral("Упоминания"),
         unreadText(m_sources.unreadMentions ? m_sources.unreadMentions() : 0), go(QStringLiteral("/mentions")));
    tile(QStringLiteral("notifications"), AppIcon::Bell, QStringLiteral("Уведомления"),
         unreadText(m_sources.unreadNotifications ? m_sources.unreadNotifications() : 0),
         go(QStringLiteral("/notifications")));
    tile(QStringLiteral("filters"), AppIcon::Grid, QStringLiteral("Фильтры и метки"), std::nullopt,
         go(QStringLiteral("/filters")));
    tile(QStringLiteral("templates"), AppIcon::Dashboard, QStringLiteral("Шаблоны"), std::nullopt, [this] {
        if (m_actions.openTemplateGallery)
            m_actions.openTemplateGallery();
    });
    tile(QStringLiteral("habits"), AppIcon::CheckCircleOutline, QStringLiteral("Привычки"), std::nullopt,
         go(QStringLiteral("/habits")));
    tile(QStringLiteral("reports"), AppIcon::BarChart, QStringLiteral("Отчёты"), std::nullopt,
         go(QStringLiteral("/reports")));
    tile(QStringLiteral("archive"), AppIcon::Archive, QStringLiteral("Архив"), std::nullopt,
         go(QStringLiteral("/archive")));

    const QList<ProjectEntry> projects = m_data.projects();
    // The prefix in the key keeps the two tiles of a favourite apart, as it is listed under both
    // sections.
    const auto projectTile = [&](const QString& key, const ProjectEntry& project) {
        // A dot in the project's colour, as in the sidebar.
        tile(key + project.id, AppIcon::Dot, project.name, std::nullopt, go(QStringLiteral("/projects/") + project.id),
             QColor::fromRgba(projectColorArgb(project.color)), project);
    };
    // Without a favourite the whole section is left out, header included.
    const bool anyFavourite = std::any_of(projects.cbegin(), projects.cend(), [](const ProjectEntry& p) {
        return p.isFavorite;
    });
    if (anyFavourite) {
        section(QStringLiteral("section:favourites"), QStringLiteral("Избранное"), m_favouritesExpanded,
                [this] { toggleFavourites(); }, false);
        if (m_favouritesExpanded) {
            for (const ProjectEntry& project : projects) {
                if (project.isFavorite)
                    projectTile(QStringLiteral("favourite:"), project);
            }
        }
    }
    // Added even when there are no projects, so the add button is there for the first one.
    section(QStringLiteral("section:projects"), QStringLiteral("Мои проекты"), m_projectsExpanded,
            [this] { toggleProjects(); }, true);
    if (m_projectsExpanded) {
        if (projects.isEmpty()) {
            rows.append({QStringLiteral("noProjects"), {}, [this] {
                             auto* empty = new QLabel(QStringLiteral("Проектов пока нет"), m_content);
                             empty->setObjectName(QStringLiteral("browseNoProjects"));
                             empty->setFont(AppTextStyles::caption().font);
                             empty->setStyleSheet(QStringLiteral("color: %1; padding: 8px 14px;")
                                                      .arg(AppColors::textMuted().name()));
                             return static_cast<QWidget*>(empty);
                         }});
        } else {
            for (const ProjectEntry& project : projects)
                projectTile(QStringLiteral("project:"), project);
        }
    }
    // The list has no spacing of its own, so the gap before the last two tiles is a row too.
    rows.append({QStringLiteral("gap"), {}, [this] {
                     auto* gap = new QWidget(m_content);
                     gap->setFixedHeight(12);
                     return gap;
                 }});
    tile(QStringLiteral("profile"), AppIcon::Person, QStringLiteral("Профиль"), std::nullopt,
         go(QStringLiteral("/profile")), AppColors::textSecondary());
    tile(QStringLiteral("settings"), AppIcon::Gear, QStringLiteral("Настройки"), std::nullopt,
         go(QStringLiteral("/settings")), AppColors::textSecondary());
    m_rows->show(rows);
}

// The size is fixed before the button is returned, because setTrailing reads it at once to place
// the button. A click on the button is handled by the button and does not fold the section.
QWidget* BrowseScreen::newProjectButton(QWidget* parent)
{
    auto* add = new QPushButton(parent);
    add->setObjectName(QStringLiteral("browseNewProject"));
    add->setToolTip(QStringLiteral("Новый проект"));
    add->setFlat(true);
    add->setCursor(Qt::PointingHandCursor);
    add->setText(QStringLiteral("+"));
    add->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: %2px; border: none; }")
                           .arg(AppColors::textMuted().name()).arg(AppTextStyles::scaled(20)));
    add->setFixedSize(32, 32);
    connect(add, &QPushButton::clicked, this, [this] {
        if (m_actions.createProject)
            m_actions.createProject();
    });
    return add;
}

} // namespace korvane
