/*
 * Shows the activity feed as one of four stacked pages, with a row of filter chips above it.
 * Changes of the feed, the signed-in user, the looked-up names and the calendar day lead to
 * refreshFeed, which reads the live value again, picks the page and hands rows to the model only
 * when there is data. Filter changes lead to refreshChips, which relabels, shows or hides chips
 * that buildChips made once. A chip acts on the filter notifier alone, and the row follows through
 * the notifier's changed signal. A click on an entry goes through openEntry to the task.
 */
#include "features/reports/presentation/activity_tab.h"

#include "features/auth/application/current_user.h"
#include "features/reports/application/activity_feed_filter_notifier.h"
#include "features/reports/application/activity_feed_providers.h"
#include "features/reports/application/reports_lookups.h"
#include "shared/util/russian_plural.h"
#include "features/reports/presentation/activity_feed_delegate.h"
#include "features/reports/presentation/activity_feed_model.h"
#include "features/reports/presentation/open_reports_task.h"
#include "features/reports/presentation/activity_badge_icon.h"
#include "features/tasks/application/task_calendar_day.h"
#include "features/tasks/application/task_list_providers.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/skeleton_row.h"
#include "shared/widgets/wrap_layout.h"

#include <QEvent>
#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace korvane {

ActivityTab::ActivityTab(ProviderScope& scope, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_feed(scope.read(activityFeedProvider))
    , m_filter(scope.read(activityFeedFilterProvider))
    , m_fetcher(activityActorProfilesProvider.watch(scope))
    , m_lookups(reportsLookupsProvider.watch(scope))
{
    setObjectName(QStringLiteral("activityTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_chips = new QWidget(this);
    m_chips->setObjectName(QStringLiteral("activityChips"));
    new WrapLayout(m_chips, 8);
    m_chips->layout()->setContentsMargins(0, 12, 0, 0);
    column->addWidget(m_chips);
    // Needs the layout installed on m_chips above, because buildChips adds its widgets to
    // m_chips->layout().
    buildChips();

    // The order of the pages is a contract: 0 list, 1 empty, 2 error, 3 loading. refreshFeed sets
    // these numbers and state() indexes its names with them, so a page put in between shifts both.
    m_pages = new QStackedWidget(this);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("activityList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, the viewport gets mouse moves only while a button is held.
    m_list->setMouseTracking(true);
    m_list->viewport()->setAttribute(Qt::WA_Hover);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_model = new ActivityFeedModel(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ActivityFeedDelegate(m_list));
    m_list->viewport()->installEventFilter(this);
    m_pages->addWidget(m_list);
    m_pages->addWidget(new EmptyState(QStringLiteral("Здесь пусто"),
                                      QStringLiteral("Действия с задачами, изменения и комментарии будут появляться в этой ленте.")));
    m_pages->addWidget(new ErrorState(QStringLiteral("Не удалось загрузить данные. Попробуйте позже.")));
    m_pages->addWidget(makeSkeletonRows(6, 52, nullptr, 12));
    column->addWidget(m_pages, 1);

    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { openEntry(index.row()); });
    connect(m_feed.get(), &LiveValueBase::changed, this, &ActivityTab::refreshFeed);
    connect(m_filter.get(), &ActivityFeedFilterNotifier::changed, this, &ActivityTab::refreshChips);
    // Names from the lookups appear on the chips and in the feed rows, so both are redone.
    connect(m_lookups.get(), &ReportsLookups::changed, this, [this] {
        refreshChips();
        refreshFeed();
    });
    connect(&signedInUserChanges(), &SignedInUserChanges::changed, this, &ActivityTab::refreshFeed);
    // "Сегодня" and "Вчера" move on at midnight even when nothing new is logged.
    m_calendarDay = scope.read(taskCalendarDayProvider);
    connect(m_calendarDay.get(), &TaskCalendarDay::dayChanged, this, &ActivityTab::refreshFeed);
    // The signals above report later changes only; the first state has to be pulled here.
    refreshChips();
    refreshFeed();
}

ActivityTab::~ActivityTab() = default;

bool ActivityTab::eventFilter(QObject* watched, QEvent* event)
{
    // A list laid out top to bottom measures its rows again only when its height
    // changes; the sentences wrap by width, so a new width needs a new layout.
    if (watched == m_list->viewport() && event->type() == QEvent::Resize && m_list->viewport()->width() != m_layoutWidth) {
        // Remembered before the layout is queued, so more resizes at the same width queue nothing.
        // The field starts at -1, which makes the first resize count as a new width.
        m_layoutWidth = m_list->viewport()->width();
        // Queued, so the layout runs after the view has handled this resize. With the list as the
        // context object, the call is dropped if the list is destroyed first.
        QMetaObject::invokeMethod(m_list, [list = m_list] { list->doItemsLayout(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

// Tests isHidden, the chip's own flag, and not isVisible, which would be false for every chip
// while the tab itself is off screen. The cast passes over widgets in the row that are not a Chip.
QList<Chip*> ActivityTab::chips() const
{
    QList<Chip*> shown;
    for (int i = 0; i < m_chips->layout()->count(); ++i) {
        if (auto* chip = qobject_cast<Chip*>(m_chips->layout()->itemAt(i)->widget()); chip && !chip->isHidden())
            shown << chip;
    }
    return shown;
}

QString ActivityTab::state() const
{
    static const char* const names[] = {"list", "empty", "error", "loading"};
    return QString::fromLatin1(names[m_pages->currentIndex()]);
}

void ActivityTab::refreshFeed()
{
    // An error is tested first, so it wins over data held beside it. On both early returns the
    // model keeps its last rows, out of sight behind another page.
    const auto& feed = m_feed->value();
    if (feed.hasError()) {
        m_pages->setCurrentIndex(2);
        return;
    }
    if (!feed.hasData()) {
        m_pages->setCurrentIndex(3);
        return;
    }
    const ReportsLookups* lookups = m_lookups.get();
    // The rows depend on who is signed in and on the time now as well as on the feed, which is why
    // sign-in and midnight also end up in this method.
    m_model->setRows(feed.value(), currentUserId(), QDateTime::currentDateTime(),
                     [lookups](const QString& userId) { return const_cast<ReportsLookups*>(lookups)->memberName(userId); });
    m_pages->setCurrentIndex(feed.value().isEmpty() ? 1 : 0);
}

void ActivityTab::buildChips()
{
    // Each handler below copies this shared pointer, so the notifier lives as long as the chips
    // can call it. The chips are child widgets and are destroyed after the tab's own members.
    auto notifier = m_filter;
    // A click anywhere on a filter's chip drops the filter, as its cross does.
    const auto addFilter = [this](std::function<void()> drop) {
        auto* chip = new Chip(QString(), m_chips);
        chip->setTone(ChipTone::Surface);
        chip->setRemovable(true, QStringLiteral("Убрать фильтр"));
        connect(chip, &Chip::clicked, m_filter.get(), drop);
        connect(chip, &Chip::removeRequested, m_filter.get(), drop);
        m_chips->layout()->addWidget(chip);
        return chip;
    };
    m_projectChip = addFilter([notifier] { notifier->setProject(std::nullopt); });
    m_userChip = addFilter([notifier] { notifier->setUser(std::nullopt); });
    m_groupsChip = addFilter([notifier] { notifier->setGroups({}); });
    auto* reset = new AppButton(QStringLiteral("Сбросить"), AppButtonVariant::Ghost, m_chips);
    reset->setObjectName(QStringLiteral("resetFilters"));
    reset->setAppIcon(AppIcon::Close);
    reset->setCompact(true);
    connect(reset, &AppButton::clicked, notifier.get(), [notifier] { notifier->clearAll(); });
    m_chips->layout()->addWidget(reset);
}

void ActivityTab::refreshChips()
{
    const ActivityFeedFilter& filter = m_filter->filter();
    m_chips->setVisible(!filter.isDefault());
    // No label hides the chip but leaves its old text; a label equal to the current text skips
    // setText, so an unrelated change leaves that chip alone.
    const auto show = [](Chip* chip, const std::optional<QString>& label) {
        if (label && chip->text() != *label)
            chip->setText(*label);
        chip->setVisible(label.has_value());
    };
    std::optional<QString> project;
    // The inbox wins when both are set. Past the inner test projectId must hold a value, since the
    // outer condition passed without includeInbox. A project the lookups do not know gets the
    // general word.
    if (filter.includeInbox || filter.projectId) {
        project = QStringLiteral("Входящие");
        if (!filter.includeInbox) {
            const auto entry = m_lookups->project(*filter.projectId);
            project = entry ? entry->name : QStringLiteral("Проект");
        }
    }
    show(m_projectChip, project);
    std::optional<QString> user;
    if (filter.userId) {
        // Falls back step by step: "Я" for the signed-in user without any lookup, then the display
        // name, then the e-mail, and this general word when the profile is absent or has neither.
        user = QStringLiteral("Сотрудник");
        if (filter.userId == currentUserId()) {
            user = QStringLiteral("Я");
        } else if (const auto profile = m_lookups->profile(*filter.userId)) {
            if (profile->displayName)
                user = *profile->displayName;
            else if (profile->email)
                user = *profile->email;
        }
    }
    show(m_userChip, user);
    std::optional<QString> groups;
    if (!filter.groups.isEmpty()) {
        // The three forms follow Russian counting: 1 тип, 2 типа, 5 типов.
        const qint64 count = filter.groups.size();
        groups = QString::number(count) + QStringLiteral(" ")
            + russianPlural(count, QStringLiteral("тип"), QStringLiteral("типа"), QStringLiteral("типов"));
    }
    show(m_groupsChip, groups);
}

void ActivityTab::openEntry(int row)
{
    // The method is public and takes a bare row number, so the range is checked before the model
    // is asked for the item.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const ActivityFeedItem& item = m_model->item(row);
    if (item.isHeader || !item.row.entry.taskId)
        return;
    // An entry can outlive its task. It still has a task id, but the task is absent or marked
    // deleted, so the user gets a message in place of a page.
    if (!item.row.task || item.row.task->deletedAt) {
        AppSnack::show(this, QStringLiteral("Задача больше недоступна - она была удалена"));
        return;
    }
    openReportsTask(this, m_scope, *item.row.entry.taskId);
}

} // namespace korvane
