/*
 * Builds the three pickers that read and change the shared activity feed filter. The two
 * searchable sheets share a base class: typing, a lookup change or a filter change calls
 * rebuild(), which has the subclass describe its entries through fill() and hands them to
 * KeyedWidgets to show. Pressing a tile there changes the filter and then closes the route with
 * true. The type dialog works on its own copy of the chosen groups and writes it back on
 * confirmation. Leading pictures are passed around as paint functions, so a tile needs to know
 * nothing about icons, circles or avatars.
 */
#include "features/reports/presentation/activity_filters.h"

#include "features/auth/application/current_user.h"
#include "features/auth/application/auth_providers.h"
#include "features/reports/application/activity_day_groups.h"
#include "features/reports/application/activity_feed_filter_notifier.h"
#include "features/reports/application/activity_feed_providers.h"
#include "features/reports/application/reports_lookups.h"
#include "features/reports/domain/project_tag_color.h"
#include "features/reports/presentation/activity_group_style.h"
#include "features/reports/presentation/filter_tile.h"
#include "features/reports/presentation/activity_badge_icon.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/keyed_widgets.h"
#include "shared/widgets/plain_scroll_area.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace korvane {

namespace {

// The token is turned into a colour inside the lambda, so each paint uses the colour AppColors
// gives at that moment. colourIconLeading() instead keeps the one colour it was handed.
FilterTile::PaintLeading iconLeading(AppIcon icon, AppColorToken tone)
{
    return [icon, tone](QPainter& painter, const QRectF& box) {
        paintAppIcon(painter, icon, box.adjusted(5, 5, -5, -5), AppColors::color(tone));
    };
}

FilterTile::PaintLeading colourIconLeading(AppIcon icon, QColor colour)
{
    return [icon, colour](QPainter& painter, const QRectF& box) {
        paintAppIcon(painter, icon, box.adjusted(5, 5, -5, -5), colour);
    };
}

// `fill` is a function rather than a colour so that it is asked on each paint. It must not be
// empty, as it is called without a check.
FilterTile::PaintLeading circleLeading(AppIcon icon, std::function<QColor()> fill)
{
    return [icon, fill](QPainter& painter, const QRectF& box) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill());
        painter.drawEllipse(box);
        paintAppIcon(painter, icon, box.adjusted(7, 7, -7, -7), Qt::white);
    };
}

FilterTile::PaintLeading avatarLeading(const QString& name)
{
    // The letter is worked out once, when the tile is described: "  anna" gives "A", and a blank
    // name gives "?".
    const QString trimmed = name.trimmed();
    const QString letter = trimmed.isEmpty() ? QStringLiteral("?") : trimmed.left(1).toUpper();
    return [letter](QPainter& painter, const QRectF& box) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::accentMuted());
        painter.drawEllipse(box);
        QFont font = AppTextStyles::bodySmall().font;
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(AppColors::accent());
        painter.drawText(box, Qt::AlignCenter, letter);
    };
}

QIcon searchIcon()
{
    // Drawn at 40 by 40 pixels and marked with ratio 2 afterwards, so it counts as 20 by 20 in
    // layout and stays sharp on dense screens. The drawing coordinates are in real pixels because
    // the ratio is set last.
    QPixmap pixmap(QSize(40, 40));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintAppIcon(painter, AppIcon::Search, QRectF(4, 4, 32, 32), AppColors::textMuted());
    // The painter has to let go of the pixmap before the pixmap is changed and copied into the
    // icon.
    painter.end();
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

// The shared frame of the two sheets: title, search field, a list of tiles that
// shrinks to its content and scrolls when the sheet is full. The tiles are kept per
// choice across typing and live changes, so focus and a press on one stay.
class SearchSheet : public QWidget
{
public:
    // Sets up the frame but adds no tiles: fill() is pure virtual here, so each subclass calls
    // rebuild() at the end of its own constructor. `route` is kept by reference and must outlive
    // the sheet.
    SearchSheet(const QString& objectName, const QString& title, const QString& hint, ProviderScope& scope,
                ModalRoute& route)
        : m_route(route)
        , m_filter(scope.read(activityFeedFilterProvider))
        , m_lookups(reportsLookupsProvider.watch(scope))
    {
        setObjectName(objectName);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 16);
        column->setSpacing(12);
        column->addWidget(new AppLabel(title, AppTextStyles::sectionTitle(), this));
        m_search = new QLineEdit(this);
        m_search->setObjectName(QStringLiteral("filterSearch"));
        m_search->setPlaceholderText(hint);
        m_search->setClearButtonEnabled(true);
        m_search->setMinimumHeight(38);
        m_search->addAction(searchIcon(), QLineEdit::LeadingPosition);
        column->addWidget(m_search);
        m_scroll = makePlainScrollArea(this);
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("filterTiles"));
        list->setAttribute(Qt::WA_TranslucentBackground);
        list->setStyleSheet(QStringLiteral("#filterTiles { background: transparent; }"));
        auto* tiles = new QVBoxLayout(list);
        tiles->setContentsMargins(0, 0, 0, 0);
        tiles->setSpacing(2);
        // The stretch takes up spare height, so a short list stays packed instead of spreading
        // out.
        tiles->addStretch(1);
        m_tiles = std::make_unique<KeyedWidgets>(tiles);
        m_scroll->setWidget(list);
        column->addWidget(m_scroll, 1);
        connect(m_search, &QLineEdit::textChanged, this, [this] { rebuild(); });
        // Lookups may change while the sheet is open, so projects or profiles that appear, vanish
        // or are renamed show up without reopening it.
        connect(m_lookups.get(), &ReportsLookups::changed, this, [this] { rebuild(); });
        connect(m_filter.get(), &ActivityFeedFilterNotifier::changed, this, [this] { rebuild(); });
    }

    // Trimmed and lower-cased, so fill() must compare it with lower-cased names. Text made of
    // spaces counts as no search.
    QString searchText() const { return m_search->text().trimmed().toLower(); }

protected:
    virtual void fill() = 0;

    // Runs in full on each keystroke. fill() only describes the entries in m_entries; widgets are
    // created or updated through the functions stored there, when show() is called.
    void rebuild()
    {
        m_entries.clear();
        fill();
        m_tiles->show(m_entries);
        // Shrink to the tiles, up to the room the sheet has.
        m_scroll->widget()->adjustSize();
        // Tiles 200 high ask for 200; tiles 900 high ask for 420 and the rest is reached by
        // scrolling.
        m_scroll->setMinimumHeight(std::min(m_scroll->widget()->sizeHint().height(), 420));
    }

    // `key` names the choice for as long as it is offered; `leadingLook` is whatever
    // decides the leading picture (a colour, a name), so a tile is redrawn when it changes.
    void addTile(const QString& key, FilterTile::PaintLeading leading, const QString& leadingLook, const QString& title,
                 const QString& subtitle, bool selected, std::function<void()> apply)
    {
        // A paint function can't be compared, so `leadingLook` stands in for it in the value list
        // beside the title, subtitle and selection. A picture that may change under the same key
        // therefore needs a look that changes with it.
        m_entries.append({key, QVariantList{leadingLook, title, subtitle, selected},
                          [this, leading, title, subtitle, selected, apply] {
                              // `apply` is bound only when the tile is created; the update
                              // function below leaves it alone. A key must therefore go on meaning
                              // the same choice, and `apply` must not capture anything that can go
                              // out of date under that key.
                              return new FilterTile(leading, title, subtitle, selected, [this, apply] {
                                  // The choice is applied before the route closes, so whoever
                                  // reacts to the close already finds the new filter.
                                  apply();
                                  m_route.close(true);
                              });
                          },
                          [leading, title, subtitle, selected](QWidget* widget) {
                              // The cast holds because keys given to addTile() create a
                              // FilterTile, while headings use the "heading:" prefix, which no
                              // tile key here starts with.
                              auto* tile = static_cast<FilterTile*>(widget);
                              tile->setContent(leading, title, subtitle);
                              tile->setSelected(selected);
                          }});
    }

    void addHeading(const QString& text)
    {
        // The text is part of the key, so a different text is a different entry and no update
        // function is needed.
        m_entries.append({QStringLiteral("heading:") + text, text, [text] {
                              // The room around the text sits in a layout: a label's own
                              // margins are lost when the style sheet polishes it again.
                              auto* heading = new QWidget;
                              auto* box = new QVBoxLayout(heading);
                              box->setContentsMargins(12, 10, 0, 4);
                              box->addWidget(new AppLabel(text, AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted),
                                                          heading));
                              return heading;
                          }});
    }

    ModalRoute& m_route;
    std::shared_ptr<ActivityFeedFilterNotifier> m_filter;
    std::shared_ptr<ReportsLookups> m_lookups;

private:
    QLineEdit* m_search;
    QScrollArea* m_scroll;
    std::unique_ptr<KeyedWidgets> m_tiles;
    // Refilled from scratch by rebuild(); addTile() and addHeading() append in display order.
    QList<KeyedWidget> m_entries;
};

// Offers all projects, the inbox or one project. Inbox and project exclude each other: a project
// tile counts as selected only while includeInbox is off.
class ProjectFilterSheet : public SearchSheet
{
public:
    ProjectFilterSheet(ProviderScope& scope, ModalRoute& route)
        : SearchSheet(QStringLiteral("projectFilterSheet"), QStringLiteral("Фильтровать по проекту"),
                      QStringLiteral("Поиск"), scope, route)
    {
        // Called here and not in the base constructor, because only now does the virtual call
        // reach this class's fill().
        rebuild();
    }

protected:
    void fill() override
    {
        const ActivityFeedFilter& filter = m_filter->filter();
        const QString search = searchText();
        // The tile actions capture this shared pointer by value, so they keep the notifier alive
        // and don't depend on the sheet.
        auto filterNotifier = m_filter;
        // Added without looking at the search, so there is a way back to the unfiltered feed
        // whatever has been typed.
        addTile(QStringLiteral("all"), iconLeading(AppIcon::Apps, AppColorToken::TextSecondary), {},
                QStringLiteral("Все проекты"), {}, !filter.projectId && !filter.includeInbox, [filterNotifier] { filterNotifier->setProject(std::nullopt); });
        // The search has to be part of the word, in Russian or English: both "вход" and "inb" find
        // this tile.
        if (search.isEmpty() || QStringLiteral("входящие").contains(search) || QStringLiteral("inbox").contains(search))
            addTile(QStringLiteral("inbox"), iconLeading(AppIcon::Inbox, AppColorToken::Danger), {},
                    QStringLiteral("Входящие"), {}, filter.includeInbox, [filterNotifier] { filterNotifier->setProject(std::nullopt, true); });
        // The heading is matched against its own text, not against the projects below it. A search
        // for a project's name thus lists the matches without a heading, unless the search is also
        // part of "мои проекты".
        if (search.isEmpty() || QStringLiteral("мои проекты").contains(search))
            addHeading(QStringLiteral("Мои проекты"));
        for (const ProjectEntry& project : m_lookups->projects()) {
            if (!search.isEmpty() && !project.name.toLower().contains(search))
                continue;
            const QString id = project.id;
            const QColor colour = QColor::fromRgba(projectTagColor(project.color));
            // The key uses the id, so projects with the same name stay apart and a renamed one
            // keeps its tile. The colour's name with alpha serves as the look, so recolouring a
            // project redraws its tag.
            addTile(QStringLiteral("project:") + id, colourIconLeading(AppIcon::Tag, colour), colour.name(QColor::HexArgb),
                    project.name, {}, !filter.includeInbox && filter.projectId == id, [filterNotifier, id] { filterNotifier->setProject(id); });
        }
    }
};

// Offers everyone, the signed-in user as "Я", or one other profile. The user's id and e-mail are
// read once in the constructor and stay fixed while the sheet is open.
class MemberFilterSheet : public SearchSheet
{
public:
    MemberFilterSheet(ProviderScope& scope, ModalRoute& route)
        : SearchSheet(QStringLiteral("memberFilterSheet"), QStringLiteral("Фильтровать по сотруднику"),
                      QStringLiteral("Введите имя сотрудника"), scope, route)
        , m_userId(currentUserId())
    {
        // The profile's e-mail is taken first and replaced by the account's own when that one is
        // not empty. Both steps must come before rebuild(), since fill() uses m_email for the tile
        // and the search.
        if (m_userId) {
            // The signed-in user's e-mail names the "Я" tile.
            if (const auto own = m_lookups->profile(*m_userId); own && own->email)
                m_email = *own->email;
            try {
                if (const AppUserPtr user = scope.read(currentUserProvider)->value(); user && !user->email.isEmpty())
                    m_email = user->email;
            } catch (const std::exception&) {
                // No backend in this window: the profile's e-mail stands.
            }
        }
        rebuild();
    }

protected:
    void fill() override
    {
        const ActivityFeedFilter& filter = m_filter->filter();
        const QString search = searchText();
        auto filterNotifier = m_filter;
        addTile(QStringLiteral("all"), circleLeading(AppIcon::People, [] { return AppColors::textMuted(); }), {},
                QStringLiteral("Все"), {}, !filter.userId, [filterNotifier] { filterNotifier->setUser(std::nullopt); });
        // Left out when nobody is signed in. A search finds it by "я" or by any part of the
        // e-mail.
        if (m_userId
            && (search.isEmpty() || QStringLiteral("я").contains(search) || m_email.toLower().contains(search))) {
            const QString me = *m_userId;
            addTile(QStringLiteral("me"), avatarLeading(m_email), m_email, QStringLiteral("Я"), m_email, filter.userId == me,
                    [filterNotifier, me] { filterNotifier->setUser(me); });
        }
        for (const ProfileEntry& profile : m_lookups->profiles()) {
            // The signed-in user is represented by the "Я" tile, so the same person isn't listed
            // twice.
            if (m_userId && profile.id == *m_userId)
                continue;
            // A missing name or e-mail becomes an empty string, which never contains a non-empty
            // search. A profile with neither is therefore listed only while the search is empty.
            const QString name = profile.displayName.value_or(QString());
            const QString email = profile.email.value_or(QString());
            if (!search.isEmpty() && !name.toLower().contains(search) && !email.toLower().contains(search))
                continue;
            // The title falls back from display name to e-mail to id, so a tile has some text even
            // for a bare profile. The avatar doesn't use the id: without name and e-mail it shows
            // "?".
            const QString title = profile.displayName ? *profile.displayName : profile.email ? *profile.email : profile.id;
            const QString id = profile.id;
            const QString avatarName = profile.displayName ? name : email;
            addTile(QStringLiteral("user:") + id, avatarLeading(avatarName), avatarName, title, email, filter.userId == id,
                    [filterNotifier, id] { filterNotifier->setUser(id); });
        }
    }

private:
    std::optional<QString> m_userId;
    QString m_email;
};

// Lets several event groups be ticked before anything takes effect. Ticks change m_selection
// alone; cancelling closes the route with false and leaves the shared filter untouched.
class EventTypeDialog : public QWidget
{
public:
    EventTypeDialog(ProviderScope& scope, ModalRoute& route)
        : m_filter(scope.read(activityFeedFilterProvider))
        , m_selection(m_filter->filter().groups)
    {
        setObjectName(QStringLiteral("eventTypeDialog"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 16);
        column->setSpacing(4);
        column->addWidget(new AppLabel(QStringLiteral("Фильтровать по типу события"), AppTextStyles::sectionTitle(), this));
        column->addSpacing(8);
        // An empty selection means all events, so this tile clears the set instead of filling it
        // with every group.
        m_all = new FilterTile(circleLeading(AppIcon::Apps, [] { return AppColors::textSecondary(); }),
                               QStringLiteral("Все события"), {}, m_selection.isEmpty(), [this] {
                                   m_selection.clear();
                                   sync();
                               });
        column->addWidget(m_all);
        for (const ActivityEventGroup group : allActivityEventGroups()) {
            const ActivityGroupStyle style = activityGroupStyle(group);
            // The colour is copied into the lambda because `style` ends with this pass of the
            // loop, while the tile paints later.
            auto* tile = new FilterTile(circleLeading(style.icon, [colour = style.colour] { return QColor::fromRgba(colour); }),
                                        style.label, {}, m_selection.contains(group), [this, group] {
                                            // Taking out the last group empties the set: with only
                                            // Added ticked, pressing Added again leaves nothing,
                                            // and sync() then ticks the "all" tile.
                                            if (m_selection.contains(group))
                                                m_selection.remove(group);
                                            else
                                                m_selection.insert(group);
                                            sync();
                                        });
            m_tiles.append({group, tile});
            column->addWidget(tile);
        }
        column->addSpacing(8);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* cancel = new AppButton(QStringLiteral("ОТМЕНА"), AppButtonVariant::Ghost, this);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        auto* ok = new AppButton(QStringLiteral("OK"), AppButtonVariant::Ghost, this);
        ok->setObjectName(QStringLiteral("okButton"));
        buttons->addWidget(cancel);
        buttons->addWidget(ok);
        column->addLayout(buttons);
        connect(cancel, &AppButton::clicked, this, [&route] { route.close(false); });
        // The groups are written before closing, so the filter is up to date when the route
        // reports true. Both button handlers hold `route` by reference, so it must outlive the
        // dialog.
        connect(ok, &AppButton::clicked, this, [this, &route] {
            m_filter->setGroups(m_selection);
            route.close(true);
        });
    }

private:
    // Brings the ticks in line with m_selection. Each handler that changes the set has to call it,
    // as the tiles don't follow the set by themselves.
    void sync()
    {
        m_all->setSelected(m_selection.isEmpty());
        for (const auto& [group, tile] : m_tiles)
            tile->setSelected(m_selection.contains(group));
    }

    std::shared_ptr<ActivityFeedFilterNotifier> m_filter;
    QSet<ActivityEventGroup> m_selection;
    FilterTile* m_all;
    // Pairs each tile with its group so that sync() can find its state; the "all" tile is kept
    // apart because it follows emptiness, not membership.
    QList<std::pair<ActivityEventGroup, FilterTile*>> m_tiles;
};

} // namespace

// The builder holds `scope` by reference, so the scope must still exist when the sheet is built.
ModalRoute* showActivityProjectFilter(QWidget* context, ProviderScope& scope)
{
    AdaptiveModalOptions options;
    options.isScrollControlled = true;
    return showAdaptiveModal(context, [&scope](ModalRoute& route) { return new ProjectFilterSheet(scope, route); }, options);
}

ModalRoute* showActivityMemberFilter(QWidget* context, ProviderScope& scope)
{
    AdaptiveModalOptions options;
    options.isScrollControlled = true;
    return showAdaptiveModal(context, [&scope](ModalRoute& route) { return new MemberFilterSheet(scope, route); }, options);
}

ModalRoute* showActivityTypeFilter(QWidget* context, ProviderScope& scope)
{
    return showModalDialog(context, [&scope](ModalRoute& route) { return new EventTypeDialog(scope, route); }, 360);
}

} // namespace korvane
