/*
 * Builds the mentions screen and keeps it in step with two live queries, the inbox rows and the
 * unread count. The constructor lays out a header and a stack of four pages, then connects both
 * queries and the theme to refresh(), which picks the page and passes the sorted rows on as keyed
 * tiles. User actions go the other way: they write through the controller and leave the widgets
 * alone, which follow once a query reports the change. Opening a mention ends in a signal that
 * createMentionsScreen() connects to the router.
 */
#include "features/mentions/presentation/mentions_screen.h"

#include "features/mentions/application/mention_controller.h"
#include "features/mentions/application/mention_providers.h"
#include "features/mentions/domain/inbox_time_label.h"
#include "shared/widgets/clamped_text_label.h"
#include "features/tasks/presentation/avatar_view.h"
#include "features/navigation/application/app_router.h"
#include "features/shell/application/window_providers.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/user_write.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/skeleton_list.h"
#include "shared/widgets/keyed_widgets.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane {

namespace {

constexpr int kMaxContentWidth = 760;

// Tries the trimmed name, then the trimmed e-mail, and ends with a general word, so the tile and
// its avatar have a non-empty name even when the row has no actor.
QString actorName(const MentionInboxRow& row)
{
    if (row.actor) {
        if (row.actor->displayName && !row.actor->displayName->trimmed().isEmpty())
            return row.actor->displayName->trimmed();
        if (row.actor->email && !row.actor->email->trimmed().isEmpty())
            return row.actor->email->trimmed();
    }
    return QStringLiteral("Участник");
}

// A tile that reacts to a click anywhere outside its own buttons.
class MentionTile : public QFrame
{
public:
    MentionTile(std::function<void()> onOpen, QWidget* parent)
        : QFrame(parent)
        , m_onOpen(std::move(onOpen))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The position is checked because Qt sends the release to the widget that was pressed,
        // even if the pointer has left it since; dragging off the tile thus cancels the click.
        // Buttons inside the tile accept their own mouse events, so those do not arrive here.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onOpen();
    }

private:
    std::function<void()> m_onOpen;
};

} // namespace

MentionsScreen::MentionsScreen(ProviderScope& scope, Clock now, QWidget* parent)
    : QWidget(parent)
    , m_controller(scope.read(mentionControllerProvider))
    , m_inbox(scope.read(incomingMentionsProvider))
    , m_unread(scope.read(unreadMentionCountProvider))
    , m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTime(); }))
{
    setObjectName(QStringLiteral("mentionsScreen"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 0);
    auto* content = new QWidget(this);
    content->setMaximumWidth(kMaxContentWidth);
    // With the Ignored policy the width hint of long texts does not count: the content takes the
    // width it is given, up to the maximum set above.
    content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    outer->addWidget(content);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new AppLabel(QStringLiteral("Упоминания"), AppTextStyles::pageTitle(), content));
    m_pill = new QLabel(content);
    m_pill->setObjectName(QStringLiteral("unreadPill"));
    QFont pillFont = AppTextStyles::caption().font;
    pillFont.setBold(true);
    m_pill->setFont(pillFont);
    m_pill->setAlignment(Qt::AlignCenter);
    m_pill->setMinimumWidth(22);
    header->addWidget(m_pill, 0, Qt::AlignVCenter);
    header->addStretch(1);
    m_readAll = new AppButton(QStringLiteral("Прочитать всё"), AppButtonVariant::Ghost, content);
    connect(m_readAll, &QAbstractButton::clicked, this, [this] {
        // The write may outlast the screen, so the pointer is checked before a message is shown on
        // it. A failed write shows no success message either.
        QPointer<MentionsScreen> self(this);
        if (runUserWrite(this, [this] { m_controller->markAllRead(); }) && self)
            AppSnack::show(this, QStringLiteral("Все упоминания прочитаны"));
    });
    header->addWidget(m_readAll);
    column->addLayout(header);

    m_body = new QStackedLayout;
    m_loading = new SkeletonList(4, content);
    m_error = new ErrorState(QStringLiteral("Не удалось загрузить данные. Попробуйте позже."), content);
    m_empty = new EmptyState(QStringLiteral("Вас пока не упоминали"),
                             QStringLiteral("Когда участник напишет «@» и ваше имя в комментарии, упоминание появится здесь."),
                             std::nullopt, {}, content);
    QScrollArea* scroll = makePlainScrollArea(content);
    scroll->setWidgetResizable(true);
    m_listPage = new QWidget(scroll);
    m_list = new QVBoxLayout(m_listPage);
    m_list->setContentsMargins(0, 0, 0, 16);
    m_list->setSpacing(6);
    m_list->addStretch(1);
    m_tiles = std::make_unique<KeyedWidgets>(m_list);
    scroll->setWidget(m_listPage);
    // The order matters: refresh() reaches the list by its index 3, so a page added before the
    // scroll area would have to change that number too.
    for (QWidget* page : {m_loading, m_error, m_empty, static_cast<QWidget*>(scroll)})
        m_body->addWidget(page);
    column->addLayout(m_body, 1);

    // Any of the three signals leads to the same full refresh. The theme is among them because
    // colours are written into style sheets as fixed values and would otherwise stay those of the
    // old theme.
    connect(m_inbox.get(), &LiveQueryBase::changed, this, &MentionsScreen::refresh);
    connect(m_unread.get(), &LiveQueryBase::changed, this, &MentionsScreen::refresh);
    connect(AppThemeNotifier::instance(), &AppThemeNotifier::themeChanged, this, &MentionsScreen::refresh);
    // The signals report later changes only, so the first state is drawn by hand.
    refresh();
}

// Defined here, where KeyedWidgets is a complete type; the header only declares that class, and
// the unique_ptr holding it could not be destroyed there.
MentionsScreen::~MentionsScreen() = default;

QList<MentionInboxRow> MentionsScreen::sorted(QList<MentionInboxRow> rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const MentionInboxRow& a, const MentionInboxRow& b) {
        const bool aUnread = !a.mention.readAt;
        const bool bUnread = !b.mention.readAt;
        // Being unread outranks the date: an unread mention from Monday stands before a read one
        // from Friday. Within a group the later time comes first, and equal times keep the order
        // of the query because the sort is stable.
        if (aUnread != bUnread)
            return aUnread;
        return a.mention.createdAt > b.mention.createdAt;
    });
    return rows;
}

void MentionsScreen::refresh()
{
    // A count that is still loading or has failed is taken as 0, which hides both the pill and the
    // button.
    const qint64 unread = m_unread->value().hasData() ? m_unread->value().value() : 0;
    m_pill->setVisible(unread > 0);
    m_pill->setText(QString::number(unread));
    m_pill->setStyleSheet(QStringLiteral("#unreadPill { color: white; background: %1; border-radius: 10px; padding: 2px 8px; }")
                              .arg(AppColors::accent().name()));
    m_readAll->setVisible(unread > 0);

    const AsyncValue<QList<MentionInboxRow>>& inbox = m_inbox->value();
    // The value is read only after an error and missing data have been ruled out. These early
    // returns leave the existing tiles as they are, merely hidden behind another page, so they are
    // still there to be compared when data comes back.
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
    // A tile whose mention shows the same stays untouched: it may hold the focus or
    // the pointer's press. A changed one is made anew in its place.
    QList<KeyedWidget> tiles;
    // The third part is a function, so a tile is built only when one is needed. It captures the
    // row by value because the loop variable is gone by the time a click uses it.
    for (const MentionInboxRow& row : sorted(inbox.value()))
        tiles.append({row.mention.id, lookOf(row), [this, row] { return tileFor(row); }});
    m_tiles->show(tiles);
    m_body->setCurrentIndex(3);
}

// Lists what a tile's appearance depends on; a value that tileFor() draws but that is absent here
// could change without the tile being made anew. The time goes in as its finished label, so a tile
// is replaced when the wording changes and not at every tick of the clock. The two colours are
// there because tileFor() writes them into style sheets.
QVariant MentionsScreen::lookOf(const MentionInboxRow& row) const
{
    return QVariantList{actorName(row), row.mention.mentionedByUserId.value_or(QString()),
                        mentionTimeLabel(row.mention.createdAt, m_now()), !row.mention.readAt,
                        row.task ? row.task->title : QString(), row.project ? row.project->name : QString(),
                        row.comment ? row.comment->body : QString(), AppColors::accent(), AppColors::surface()};
}

QWidget* MentionsScreen::tileFor(const MentionInboxRow& row)
{
    const bool unread = !row.mention.readAt;
    auto* tile = new MentionTile([this, row] { openMention(row); }, m_listPage);
    // The style sheet below selects by this object name, which confines the background to the tile
    // itself and keeps it off the labels inside.
    tile->setObjectName(unread ? QStringLiteral("mentionTileUnread") : QStringLiteral("mentionTile"));
    tile->setStyleSheet(unread ? QStringLiteral("#mentionTileUnread { background: %1; border-radius: 12px; }")
                                     .arg(AppColors::surface().name())
                               : QString());
    auto* line = new QHBoxLayout(tile);
    line->setContentsMargins(12, 10, 8, 10);
    line->setSpacing(12);
    const QString actor = actorName(row);
    line->addWidget(new AvatarView(actor, row.mention.mentionedByUserId.value_or(QString()), 32, tile), 0,
                    Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* meta = new QHBoxLayout;
    meta->setSpacing(6);
    AppTextStyle actorStyle = AppTextStyles::bodySmall();
    actorStyle.font.setWeight(QFont::DemiBold);
    meta->addWidget(new AppLabel(actor, actorStyle, tile));
    auto* when = new AppLabel(mentionTimeLabel(row.mention.createdAt, m_now()), AppTextStyles::caption(), tile);
    when->setTone(AppColorToken::TextMuted);
    meta->addWidget(when);
    if (unread) {
        auto* dot = new QLabel(tile);
        dot->setFixedSize(8, 8);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(AppColors::accent().name()));
        meta->addWidget(dot, 0, Qt::AlignVCenter);
    }
    meta->addStretch(1);
    texts->addLayout(meta);

    AppTextStyle titleStyle = AppTextStyles::body();
    titleStyle.font.setWeight(QFont::DemiBold);
    // A row may come without its task, in which case a general word fills the title line; a
    // missing project or comment simply drops its line.
    texts->addWidget(new AppLabel(row.task ? row.task->title : QStringLiteral("Задача"), titleStyle, tile));
    if (row.project) {
        auto* project = new AppLabel(row.project->name, AppTextStyles::caption(), tile);
        project->setTone(AppColorToken::TextMuted);
        texts->addWidget(project);
    }
    if (row.comment && !row.comment->body.isEmpty()) {
        auto* body = new ClampedTextLabel(row.comment->body, AppTextStyles::bodySmall(), 2, tile);
        body->setTone(AppColorToken::TextSecondary);
        texts->addWidget(body);
    }
    line->addLayout(texts, 1);

    if (unread) {
        auto* markRead = new AppIconButton(AppIcon::Check, QStringLiteral("Отметить прочитанным"), tile);
        markRead->setAccessibleName(QStringLiteral("Отметить прочитанным"));
        // The handler runs long after this call, so it holds its own copy of the id.
        const QString id = row.mention.id;
        connect(markRead, &QAbstractButton::clicked, this,
                [this, id] { runUserWrite(this, [this, &id] { m_controller->markRead(id); }); });
        line->addWidget(markRead, 0, Qt::AlignTop);
    }
    return tile;
}

// Marks by task and not by mention, so the id of the task serves both the write and the address
// opened afterwards.
void MentionsScreen::openMention(const MentionInboxRow& row)
{
    QPointer<MentionsScreen> self(this);
    // Copied first because row is a reference into the callback of the clicked tile, and a refresh
    // set off by the write could replace that tile.
    const QString taskId = row.mention.taskId;
    // The task opens even when the mark could not be written; the message says so.
    runUserWrite(this, [this, &taskId] { m_controller->markReadForTask(taskId); });
    // The screen may be gone after the write, and a signal must not be emitted from a destroyed
    // object.
    if (self)
        Q_EMIT navigationRequested(QStringLiteral("/task/") + taskId);
}

// The screen only emits the address it wants, and this function ties that to the router. The
// router is the context object of the connection, so the connection ends with either of the two.
// The screen is created without a parent, which leaves its ownership to the caller.
QWidget* createMentionsScreen(ProviderScope& scope, const RouteMatch&)
{
    auto* screen = new MentionsScreen(scope);
    AppRouter* router = scope.read(appRouterProvider);
    QObject::connect(screen, &MentionsScreen::navigationRequested, router,
                     [router](const QString& location) { router->go(location); });
    return screen;
}

} // namespace korvane
