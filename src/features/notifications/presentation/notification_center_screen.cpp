/*
 * Shows the notification inbox and lets the user open, remove and mark entries. The live query
 * drives the view: a change calls refresh, which picks one of four stacked pages and, when there
 * are entries, passes keyed headers and rows to KeyedWidgets. Clicks and drags on a row lead to
 * openEntry and removeEntry, which write through the controller and leave the list itself alone;
 * it is redrawn when the query reports a change. Navigation leaves as a signal, which the factory
 * function at the end connects to the router.
 */
#include "features/notifications/presentation/notification_center_screen.h"

#include "features/mentions/domain/inbox_time_label.h"
#include "shared/widgets/clamped_text_label.h"
#include "features/notifications/application/notification_center_controller.h"
#include "features/notifications/application/notification_center_providers.h"
#include "features/notifications/application/notification_prefs_providers.h"
#include "features/notifications/domain/app_notification_type.h"
#include "features/navigation/application/app_router.h"
#include "features/shell/application/window_providers.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/user_write.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/skeleton_row.h"
#include "shared/widgets/keyed_widgets.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <utility>

namespace korvane {

namespace {

constexpr int kMaxContentWidth = 760;

// A row that opens on a click and is removed when dragged sideways past a third of
// its width (the desktop's swipe); a shorter drag springs back.
class NotificationRow : public QFrame
{
public:
    // Both callbacks must be set, since the release handler calls them without checking.
    NotificationRow(std::function<void()> onOpen, std::function<void()> onRemove, QWidget* parent)
        : QFrame(parent)
        , m_onOpen(std::move(onOpen))
        , m_onRemove(std::move(onRemove))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressX = event->position().x();
        m_dragging = false;
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const double dx = event->position().x() - m_pressX;
        // Movement of up to 8 pixels still counts as a click. Once set, the flag holds until
        // release, so dragging back to the start does not become a click.
        if (std::abs(dx) > 8)
            m_dragging = true;
        // The margin grows on the side the pointer moved away from: dx = 30 gives a left margin of
        // 30, dx = -30 a right margin of 30, so the content follows the drag.
        if (m_dragging)
            setContentsMargins(int(std::max(0.0, dx)), 0, int(std::max(0.0, -dx)), 0);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // In a row 600 pixels wide, a drag must end more than 200 pixels from the press to remove
        // it. One released at 150 neither removes nor opens.
        const double dx = event->position().x() - m_pressX;
        // Reads and clears the flag in one step, before a callback can destroy the row.
        const bool dragged = std::exchange(m_dragging, false);
        // The margins are reset whatever the outcome, so the row is back in place even when the
        // removal fails.
        setContentsMargins(0, 0, 0, 0);
        // Last: removing or opening may take this row, or the whole screen, away.
        if (dragged && std::abs(dx) > width() / 3.0)
            m_onRemove();
        else if (!dragged && event->button() == Qt::LeftButton)
            m_onOpen();
    }

private:
    std::function<void()> m_onOpen;
    std::function<void()> m_onRemove;
    // The press position in the row's own coordinates, the origin for both drag distances.
    double m_pressX = 0;
    bool m_dragging = false;
};

// The kit's icons stand in for the types; a mention keeps its own "@".
QWidget* iconFor(AppNotificationType type, QWidget* parent)
{
    // The bell also covers a value outside the enum.
    AppIcon icon = AppIcon::Bell;
    switch (type) {
    case AppNotificationType::Mention: {
        auto* at = new AppLabel(QStringLiteral("@"), AppTextStyles::sectionTitle(), parent);
        at->setTone(AppColorToken::Accent);
        // The same width as the 20-pixel icons, so the texts line up from row to row.
        at->setFixedWidth(20);
        at->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        return at;
    }
    case AppNotificationType::Assigned: icon = AppIcon::CheckCircle; break;
    case AppNotificationType::Comment: icon = AppIcon::Edit; break;
    case AppNotificationType::MemberAdded: icon = AppIcon::Plus; break;
    case AppNotificationType::RoleChanged: icon = AppIcon::Repeat; break;
    case AppNotificationType::MemberRemoved: icon = AppIcon::Close; break;
    case AppNotificationType::PinnedInfo: icon = AppIcon::Flag; break;
    case AppNotificationType::Unknown: icon = AppIcon::Bell; break;
    }
    return new AppIconView(icon, 20, AppColorToken::Accent, parent);
}


} // namespace

// Builds the four pages once, then calls refresh to show the query's present state without waiting
// for its first change signal. The pages and m_rows must exist before that call. An empty clock is
// replaced by the system time.
NotificationCenterScreen::NotificationCenterScreen(ProviderScope& scope, Clock now, QWidget* parent)
    : QWidget(parent)
    , m_controller(scope.read(notificationCenterControllerProvider))
    , m_inbox(scope.read(notificationInboxProvider))
    , m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTime(); }))
{
    setObjectName(QStringLiteral("notificationCenterScreen"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 0);
    auto* content = new QWidget(this);
    content->setMaximumWidth(kMaxContentWidth);
    // Ignoring the width hint keeps long texts from widening the column; it follows the window up
    // to the maximum width.
    content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    outer->addWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->addWidget(new AppLabel(QStringLiteral("Уведомления"), AppTextStyles::pageTitle(), content), 1);
    m_readAll = new AppButton(QStringLiteral("Прочитать все"), AppButtonVariant::Ghost, content);
    connect(m_readAll, &QAbstractButton::clicked, this, [this] {
        // The screen may be destroyed while the write runs, so the guard is tested before this is
        // used again. The confirmation needs a successful write as well.
        QPointer<NotificationCenterScreen> self(this);
        if (runUserWrite(this, [this] { m_controller->markAllRead(); }) && self)
            AppSnack::show(this, QStringLiteral("Все отмечены прочитанными"));
    });
    header->addWidget(m_readAll);
    column->addLayout(header);

    m_body = new QStackedLayout;
    m_loading = makeSkeletonRows(3, 44, content);
    m_error = new AppLabel(QStringLiteral("Не удалось загрузить уведомления"), AppTextStyles::body(), content);
    // The field is a plain QWidget pointer, so this cast holds only while m_error points to a
    // label.
    static_cast<QLabel*>(m_error)->setAlignment(Qt::AlignCenter);
    m_empty = new EmptyState(QStringLiteral("Уведомлений нет"),
                             QStringLiteral("Здесь появятся упоминания, назначения и изменения в общих проектах."),
                             std::nullopt, {}, content);
    QScrollArea* scroll = makePlainScrollArea(content);
    scroll->setWidgetResizable(true);
    m_listPage = new QWidget(scroll);
    m_list = new QVBoxLayout(m_listPage);
    m_list->setContentsMargins(0, 0, 0, 16);
    m_list->setSpacing(6);
    // Takes up the spare height, so that a few rows sit together at the top instead of spreading
    // over the page.
    m_list->addStretch(1);
    m_rows = std::make_unique<KeyedWidgets>(m_list);
    scroll->setWidget(m_listPage);
    // The order fixes the page indexes: loading 0, error 1, empty 2, list 3. refresh selects the
    // list by its number, so a page inserted before it would break that.
    for (QWidget* page : {m_loading, m_error, m_empty, static_cast<QWidget*>(scroll)})
        m_body->addWidget(page);
    column->addLayout(m_body, 1);

    connect(m_inbox.get(), &LiveQueryBase::changed, this, &NotificationCenterScreen::refresh);
    // Rows bake theme colours into their style sheets, so a theme change has to go through
    // refresh; lookOf includes those colours, which makes the old rows count as changed.
    connect(AppThemeNotifier::instance(), &AppThemeNotifier::themeChanged, this, &NotificationCenterScreen::refresh);
    refresh();
}

// Defined here because destroying m_rows needs the complete KeyedWidgets type, which the header
// only forward-declares.
NotificationCenterScreen::~NotificationCenterScreen() = default;

// Chooses the page from the query's state. An error is tested first, so it is shown even if the
// value also holds data.
void NotificationCenterScreen::refresh()
{
    const AsyncValue<QList<NotificationEntry>>& inbox = m_inbox->value();
    // Hidden up front so that the early returns below leave no button behind; it comes back only
    // when there are unread entries.
    m_readAll->setVisible(false);
    if (inbox.hasError()) {
        m_body->setCurrentWidget(m_error);
        return;
    }
    if (!inbox.hasData()) {
        m_body->setCurrentWidget(m_loading);
        return;
    }
    if (inbox.value().isEmpty()) {
        m_body->setCurrentWidget(m_empty);
        return;
    }
    QList<NotificationEntry> fresh;
    QList<NotificationEntry> earlier;
    // Splits the entries by read state and keeps the query's order within each group.
    for (const NotificationEntry& entry : inbox.value())
        (entry.readAt ? earlier : fresh).append(entry);
    m_readAll->setVisible(!fresh.isEmpty());

    // Rows and headers that show the same stay untouched: one may hold the pointer's
    // press or a sideways drag. A changed row is made anew in its place.
    QList<KeyedWidget> items;
    // The key stays the same while the count changes, and the last callback updates an existing
    // label's text and gap. Everything is captured by copy except the screen pointer, so the
    // callbacks do not depend on this function's locals.
    const auto header = [&](const QString& key, const QString& label, int count, int gap) {
        const QString text = label + QStringLiteral(" · ") + QString::number(count);
        items.append({key, QVariantList{text, gap}, [this, text, gap] { return groupHeader(text, gap); },
                      [text, gap](QWidget* widget) {
                          static_cast<AppLabel*>(widget)->setText(text);
                          widget->setContentsMargins(0, gap, 0, 0);
                      }});
    };
    const auto rows = [&](const QList<NotificationEntry>& entries) {
        for (const NotificationEntry& entry : entries)
            items.append({entry.id, lookOf(entry), [this, entry] { return rowFor(entry, m_listPage); }});
    };
    if (!fresh.isEmpty()) {
        header(QStringLiteral("header:new"), QStringLiteral("Новые"), int(fresh.size()), 0);
        rows(fresh);
    }
    if (!earlier.isEmpty()) {
        // The 12-pixel gap separates this group from the unread one above; with no unread entries
        // the header starts at the very top.
        header(QStringLiteral("header:earlier"), QStringLiteral("Ранее"), int(earlier.size()), fresh.isEmpty() ? 0 : 12);
        rows(earlier);
    }
    m_rows->show(items);
    m_body->setCurrentIndex(3);
}

// Sums up what a row shows and does, so that two equal results mean the row can stay. Anything new
// that rowFor draws must be added here, or existing rows will go stale. The project and task ids
// are not drawn, but the click handler keeps its own copy of the entry, so a changed target needs
// a new row. The time label depends on the clock, so an unchanged entry can still look different
// at a later refresh.
QVariant NotificationCenterScreen::lookOf(const NotificationEntry& entry) const
{
    return QVariantList{entry.type, entry.title, entry.body.value_or(QString()), !entry.readAt,
                        notificationTimeLabel(entry.createdAt, m_now()), entry.projectId.value_or(QString()),
                        entry.taskId.value_or(QString()), AppColors::accent(), AppColors::surface(), AppColors::border()};
}

// Has to return an AppLabel, because the update callback in refresh casts the widget back to one.
QWidget* NotificationCenterScreen::groupHeader(const QString& text, int gap)
{
    auto* header = new AppLabel(text, AppTextStyles::caption(), m_listPage);
    header->setContentsMargins(0, gap, 0, 0);
    header->setTone(AppColorToken::TextMuted);
    header->setObjectName(QStringLiteral("notificationGroupHeader"));
    return header;
}

// Builds a row whose callbacks hold their own copies of the entry and its id, independent of the
// lists in refresh.
QWidget* NotificationCenterScreen::rowFor(const NotificationEntry& entry, QWidget* parent)
{
    const bool unread = !entry.readAt;
    const AppNotificationType type = parseAppNotificationType(entry.type);
    auto* row = new NotificationRow([this, entry] { openEntry(entry); }, [this, id = entry.id] { removeEntry(id); },
                                    parent);
    row->setObjectName(QStringLiteral("notificationRow"));
    row->setProperty("entryId", entry.id);
    // The selector relies on the object name set above and keeps the style off the child widgets.
    // Read rows get a transparent border, so their content sits at the same offset as in unread
    // ones.
    row->setStyleSheet(unread ? QStringLiteral("#notificationRow { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                    .arg(AppColors::surface().name(), AppColors::border().name())
                              : QStringLiteral("#notificationRow { border: 1px solid transparent; border-radius: 12px; }"));
    // Wrapping the content in one widget lets the drag margins on the row shift it as a whole,
    // apart from its own padding.
    auto* inner = new QWidget(row);
    auto* frame = new QHBoxLayout(row);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(inner);
    auto* line = new QHBoxLayout(inner);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(12);

    QWidget* icon = iconFor(type, inner);
    line->addWidget(icon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new ClampedTextLabel(entry.title, AppTextStyles::body(), 2, inner));
    // A body made only of whitespace is treated like a missing one and takes no line.
    if (entry.body && !entry.body->trimmed().isEmpty()) {
        auto* body = new ClampedTextLabel(*entry.body, AppTextStyles::bodySmall(), 2, inner);
        body->setTone(AppColorToken::TextMuted);
        texts->addWidget(body);
    }
    auto* meta = new AppLabel(appNotificationLabel(type) + QStringLiteral(" · ")
                                  + notificationTimeLabel(entry.createdAt, m_now()),
                              AppTextStyles::caption(), inner);
    meta->setTone(AppColorToken::TextMuted);
    texts->addWidget(meta);
    line->addLayout(texts, 1);

    if (unread) {
        auto* dot = new QLabel(inner);
        // A radius of 4, half the side, turns the 8-pixel square into a circle.
        dot->setFixedSize(8, 8);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(AppColors::accent().name()));
        line->addWidget(dot, 0, Qt::AlignVCenter);
    }
    // Lets presses and moves on the texts and icon reach the row's own handlers. It must follow
    // the creation of the last child, since only widgets that already exist are found.
    for (QWidget* child : inner->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

void NotificationCenterScreen::openEntry(const NotificationEntry& entry)
{
    QPointer<NotificationCenterScreen> self(this);
    // Opening what it points to matters more than the mark: a failed mark says so
    // and the link still opens.
    runUserWrite(this, [this, &entry] { m_controller->markRead(entry.id); });
    // The write may have ended with the screen destroyed, and then no signal can be emitted.
    if (!self)
        return;
    // An entry with neither a task nor a project is marked read and leads nowhere.
    if (const auto route = notificationRoute(entry.projectId, entry.taskId))
        Q_EMIT navigationRequested(*route);
}

// Shows the confirmation only after a successful write; the row itself goes when the query reports
// the change.
void NotificationCenterScreen::removeEntry(const QString& id)
{
    QPointer<NotificationCenterScreen> self(this);
    if (runUserWrite(this, [this, &id] { m_controller->remove(id); }) && self)
        AppSnack::show(this, QStringLiteral("Уведомление удалено"));
}

// Returns the screen without a parent, so the caller has to take ownership.
QWidget* createNotificationCenterScreen(ProviderScope& scope, const RouteMatch&)
{
    auto* screen = new NotificationCenterScreen(scope);
    AppRouter* router = scope.read(appRouterProvider);
    // With the router as context, the connection ends when either the screen or the router is
    // destroyed.
    QObject::connect(screen, &NotificationCenterScreen::navigationRequested, router,
                     [router](const QString& location) { router->go(location); });
    return screen;
}

} // namespace korvane
