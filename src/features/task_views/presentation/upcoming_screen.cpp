/*
 * Shows upcoming and overdue tasks as a day-by-day feed under a week strip, or as a board or
 * calendar when the display options say so. A change to either task list is first tried row by row
 * through the feed follower; what that declines, and other source changes, go to a rebuild. For
 * the feed, a rebuild creates a builder that sorts tasks into days, hands over a first batch of
 * rows and appends the rest over later turns. The follower stays stopped until the rows are
 * complete, because its row numbers must match the list. The selected day is shared by strip,
 * month title and scrolling, and is published to a provider at each change.
 */
#include "features/task_views/presentation/upcoming_screen.h"

#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/display/domain/display_filters.h"
#include "features/display/domain/display_pipeline.h"
#include "features/tasks/application/task_actions.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/application/task_calendar_day.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/application/task_repository.h"
#include "features/tasks/application/task_repository_provider.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/domain/app_settings.h"
#include "features/tasks/application/upcoming_selected_day.h"
#include "features/tasks/domain/date_presets.h"
#include "features/tasks/domain/task_date_wording.h"
#include "features/tasks/domain/upcoming_feed_rules.h"
#include "features/tasks/domain/upcoming_scroll_sync.h"
#include "features/navigation/domain/task_drag_payload.h"
#include "features/tasks/presentation/reschedule_sheet.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/upcoming_feed.h"
#include "features/tasks/presentation/task_glyph.h"
#include "features/tasks/presentation/task_list_view.h"
#include "shared/widgets/adaptive_modal.h"
#include "features/task_views/presentation/task_screen_sources.h"
#include "features/task_views/presentation/week_strip.h"
#include "database/database_providers.h"
#include "shared/providers/provider_scope.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/local_date_time.h"
#include "shared/util/next_turn_call.h"
#include "shared/util/turn_budget.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/day_calendar.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace korvane {

namespace {

// Rows made at once when the feed opens (more than a tall window shows), and then a
// step at a time, as many steps a turn as it has time for (TurnBudget), until the
// feed is whole.
constexpr int kUpcomingFirstRows = 120;
constexpr int kUpcomingRowsPerStep = 500;
// Upcoming tasks sorted into their days a step while a long feed is built.
constexpr qsizetype kUpcomingTasksPlacedPerStep = 2000;

// The month and year of the shown week, with a down arrow: opens the month picker.
class MonthButton : public QAbstractButton
{
public:
    explicit MonthButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("upcomingMonth"));
        setCursor(Qt::PointingHandCursor);
    }
    // The 38 px added to the text are what paintEvent uses: 6 before the text, 6 between text and
    // arrow, 20 for the arrow and 6 after it. A title 100 px wide gives a 138 px button with the
    // arrow from 112 to 132. Change both methods together.
    QSize sizeHint() const override
    {
        return QSize(QFontMetrics(font17()).horizontalAdvance(text()) + 6 + 20 + 12, 36);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::surfaceHover());
            painter.drawRoundedRect(rect(), 8, 8);
        }
        painter.setFont(font17());
        painter.setPen(AppColors::textPrimary());
        const int width = QFontMetrics(font17()).horizontalAdvance(text());
        painter.drawText(QRect(6, 0, width + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        paintTaskGlyph(painter, TaskGlyph::ChevronDown, QRectF(6 + width + 6, height() / 2.0 - 10, 20, 20), AppColors::textMuted());
    }
    // paintEvent picks its background from underMouse(), so entering and leaving must each ask for
    // a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    // Measuring and painting both take the font from here; with different fonts the arrow would
    // drift from the end of the text.
    static QFont font17()
    {
        QFont font = AppTextStyles::taskTitle().font;
        font.setPixelSize(AppTextStyles::scaled(17));
        return font;
    }
};

// A calendar outline with today's day number: back to today.
class TodayButton : public QAbstractButton
{
public:
    explicit TodayButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("upcomingTodayButton"));
        setToolTip(QStringLiteral("Сегодня"));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(38, 38);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::surfaceHover());
            painter.drawRoundedRect(rect(), 8, 8);
        }
        const QRectF box(6, 6, 26, 26);
        paintTaskGlyph(painter, TaskGlyph::Calendar, box, AppColors::accent());
        QFont font = AppTextStyles::caption().font;
        font.setPixelSize(AppTextStyles::scaled(10));
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(AppColors::accent());
        painter.drawText(box.adjusted(0, 10, 0, 0), Qt::AlignHCenter | Qt::AlignTop, QString::number(QDate::currentDate().day()));
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
};

} // namespace

// The environment parameter is moved into the base, so the later initializers read it back through
// this->environment(). The month and today buttons take m_monthRow as their parent, so it has to
// be initialized before them.
UpcomingScreen::UpcomingScreen(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent)
    : TaskPage(std::move(environment), QStringLiteral("Предстоящее"), QStringLiteral("upcoming"), true, parent)
    , m_sources(new TaskScreenSources(*this->environment().scope, QStringLiteral("upcoming"), this))
    , m_upcoming(this->environment().scope->read(upcomingTasksProvider))
    , m_overdue(this->environment().scope->read(overdueTasksProvider))
    , m_subtasks(this->environment().scope->read(upcomingSubtasksByDayProvider))
    , m_today(QDate::currentDate())
    , m_selected(m_today)
    , m_weekStart(mondayOf(m_today))
    , m_feed(*list())
    , m_fillNext(new NextTurnCall([this] { fillMore(); }, this))
    , m_monthRow(new QWidget(this))
    , m_month(new MonthButton(m_monthRow))
    , m_todayButton(new TodayButton(m_monthRow))
    , m_strip(new WeekStrip(this))
{
    setObjectName(QStringLiteral("upcomingScreen"));
    auto* monthLayout = new QHBoxLayout(m_monthRow);
    monthLayout->setContentsMargins(0, 0, 0, 8);
    monthLayout->addWidget(m_month);
    monthLayout->addStretch();
    monthLayout->addWidget(m_todayButton);
    m_monthRow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_month, &QAbstractButton::clicked, this, &UpcomingScreen::showMonthPicker);
    connect(m_todayButton, &QAbstractButton::clicked, this, [this] { selectDay(m_today); });
    addHeaderWidget(m_monthRow);
    addHeaderWidget(m_strip);
    setStatus(QString());
    // The raw pointer tells the shared handler which of the two lists has changed; the lists
    // themselves are held by m_upcoming and m_overdue. A false result means the change could not
    // be made in place.
    for (const auto& value : {m_upcoming, m_overdue}) {
        m_sources->followRows(value, [this, tasks = value.get()](const TaskListChange& change) {
            return followInPlace(*tasks, change);
        });
    }
    // Subtasks have no row-by-row path: a change to them is followed as a whole value and ends in
    // a rebuild.
    m_sources->follow(std::static_pointer_cast<LiveValueBase>(m_subtasks));
    connect(m_sources, &TaskScreenSources::changed, this, &UpcomingScreen::rebuild);
    // The first days shown before the upcoming list is in are read again after a
    // write to the tasks: the list says nothing until it answers.
    auto* firstDaysAgain = new NextTurnCall([this] {
        // The conditions are checked again because this runs later than the request: by then the
        // full list may have arrived or a fill may have begun, and reading the first days again
        // would throw that work away.
        if (m_aheadRows && !m_filling && m_upcoming->value().isLoading())
            rebuild();
    }, this);
    connect(this->environment().scope->read(databaseProvider), &KorvaneDatabase::tablesUpdated, firstDaysAgain,
            [this, firstDaysAgain](const QSet<QString>& tables) {
                if (m_aheadRows && tables.contains(QStringLiteral("tasks")))
                    firstDaysAgain->request();
            });
    connect(m_strip, &WeekStrip::daySelected, this, &UpcomingScreen::selectDay);
    // Paging the strip moves the shown week and leaves the selected day alone. Whole weeks are
    // added, so m_weekStart stays a Monday.
    connect(m_strip, &WeekStrip::weekShifted, this, [this](int weeks) {
        m_weekStart = m_weekStart.addDays(7 * weeks);
        refreshHeader();
    });
    // The handlers below are kept by other objects; the QPointer becomes null once the screen is
    // destroyed, and a late call then does nothing.
    QPointer<UpcomingScreen> self(this);
    m_strip->setDropHandler([self](const DraggedTask& task, const QDate& day) {
        if (self)
            self->rescheduleByDrag(task, day);
    });
    list()->setLongPressDrags(true);
    // A row that belongs to no day answers with an invalid date.
    list()->setDayDrops([self](int row) { return self ? self->m_feed.places().dayOfRow(row) : QDate(); },
                        [self](const DraggedTask& task, const QDate& day) {
                            if (self)
                                self->rescheduleByDrag(task, day);
                        });
    connect(list(), &TaskListView::headerActionTriggered, this, &UpcomingScreen::onHeaderAction);
    // The clicked header is already in view, so the day is chosen without scrolling to it.
    connect(list(), &TaskListView::dayHeaderClicked, this, [this](const QDate& day) { chooseDay(day, false); });
    connect(list(), &TaskListView::userScrolled, this, [this] { followScroll(false); });
    connect(list(), &TaskListView::handScrolled, this, [this] { followScroll(true); });
    refreshHeader();
    rebuild();
    // Publishing waits for the event loop, so the shared provider is not written while the screen
    // is still being constructed. With the screen as context, the call is dropped if the screen is
    // destroyed first.
    QTimer::singleShot(0, this, &UpcomingScreen::publish);
}

// The provider outlives the screen, so the day is cleared here; otherwise its readers would keep
// seeing the choice of a closed screen.
UpcomingScreen::~UpcomingScreen()
{
    environment().scope->read(upcomingSelectedDayProvider)->setDay(std::nullopt);
}

void UpcomingScreen::publish()
{
    environment().scope->read(upcomingSelectedDayProvider)->setDay(m_selected);
}

// Has to follow a change to m_selected, m_weekStart or the feed's tasks, as the strip is given a
// fresh state here rather than watching them.
void UpcomingScreen::refreshHeader()
{
    m_month->setText(monthTitle(m_weekStart));
    m_month->updateGeometry();
    m_todayButton->setVisible(m_selected != m_today);
    m_strip->setState(m_weekStart, m_selected, m_today, m_feed.daysWithTasks());
}

// Works only on a complete feed with both lists in, since an overdue step also needs the upcoming
// tasks. The address of the changed list decides which of the follower's two paths is taken; what
// is not the upcoming list is taken as the overdue one.
bool UpcomingScreen::followInPlace(const LiveValue<QList<TaskEntry>>& tasks, const TaskListChange& change)
{
    if (!m_feed.isActive() || !m_upcoming->value().hasData() || !m_overdue->value().hasData())
        return false;
    const TaskRowContext context = m_sources->rowContext(m_sources->labelNames());
    // Holds a reference to the local context, so the follower may use it during this call but must
    // not keep it.
    const auto rowFor = [&context](const TaskEntry& task) { return context.rowFor(task); };
    const bool followed = &tasks == m_upcoming.get()
        ? m_feed.followUpcoming(change, rowFor)
        : m_feed.followOverdue(change, m_overdue->value().value(), m_upcoming->value().value(), rowFor);
    // A task moved, added or removed can change which days have tasks, and the strip shows those
    // days.
    if (followed)
        refreshHeader();
    return followed;
}

// Starts again from the current values of the sources and drops a fill still in progress. The
// follower is stopped first and stays so on each early return, so that later changes come back
// here instead of being applied to rows that are not the whole feed.
void UpcomingScreen::rebuild()
{
    const auto& upcoming = m_upcoming->value();
    const auto& overdue = m_overdue->value();
    // Built once everything has arrived: 7,000 rows made twice at opening, the first
    // time without project names, cost more than the turn waited.
    m_feed.stop();
    // Read before the builder is dropped: further down it tells whether the rows now in the list
    // are a part or a whole feed.
    const bool wasFilling = bool(m_filling);
    m_filling.reset();
    std::optional<QList<TaskListRow>> ahead = std::exchange(m_aheadRows, std::nullopt);
    // One list is enough to go on, the other counting as empty until it arrives; the wait lasts
    // while both are loading or the other sources are not ready.
    if ((upcoming.isLoading() && overdue.isLoading()) || !m_sources->isReady()) {
        list()->setKeyboardOrder(QStringList());
        showLoading();
        return;
    }
    // A failing source counts as empty here.
    const QList<TaskEntry> overdueTasks = overdue.hasData() ? overdue.value() : QList<TaskEntry>();
    const QList<TaskEntry> upcomingTasks = upcoming.hasData() ? upcoming.value() : QList<TaskEntry>();
    const TaskRowContext context = m_sources->rowContext(m_sources->labelNames());
    const auto& subtaskValue = m_subtasks->value();
    QMap<QDate, QList<CheckItemWithTask>> subtasks;
    if (subtaskValue.hasData()) {
        // The keys are moments in time while the builder works with local days: a key of 21:00 UTC
        // belongs to the next day in a UTC+3 zone.
        for (auto it = subtaskValue.value().cbegin(); it != subtaskValue.value().cend(); ++it)
            subtasks.insert(it.key().toLocalTime().date(), it.value());
    }
    const DisplayOptions options = m_sources->displayOptions();
    const bool feedMode = options.layout == DisplayLayout::List;
    m_monthRow->setVisible(feedMode);
    m_strip->setVisible(feedMode);
    if (!feedMode) {
        // Board and calendar go through the display filters and sort; the feed does not.
        const TaskLabelNames labels = m_sources->labelNames();
        const QList<TaskEntry> shown = applyDisplaySort(applyDisplayFilters(overdueTasks + upcomingTasks, options, labels), options);
        if (shown.isEmpty()) {
            showEmpty(QStringLiteral("Предстоящих задач нет"), QString(), std::nullopt);
            return;
        }
        if (options.layout == DisplayLayout::Board)
            showBoard(applyBoardColumns(shown, options, labels, m_sources->projectNaming()), context);
        else
            showCalendar(shown, context);
        return;
    }
    // Kept for resizeEvent, which rebuilds when the window crosses this width. Without a window
    // the feed counts as narrow.
    m_feedWide = window() && window()->width() >= 900;
    // The shortcut needs the overdue tasks and the subtasks in already, because their rows are
    // part of the first screenful.
    if (upcoming.isLoading() && overdue.hasData() && !subtaskValue.isLoading() && showFirstDays(overdueTasks, subtasks, context))
        return;
    // Opening, the first screenful is shown before the rest of the rows are made;
    // afterwards as many rows as are shown are made at once, so that nothing below the
    // view goes and comes back.
    const int shownRows = list()->listModel().rowCount();
    // An empty list starts with 120 rows. If a fill or the early first days were interrupted, at
    // least as many rows as are shown are made: 620 shown gives 620, 40 shown gives 120. A
    // complete feed leaves the value unset, which makes startRows take all rows at once.
    m_firstRows = shownRows == 0                 ? std::optional(kUpcomingFirstRows)
                  : wasFilling || ahead.has_value() ? std::optional(std::max(kUpcomingFirstRows, shownRows))
                                                    : std::nullopt;
    // Handed back so that startRows can compare these rows with the real ones; the returns above
    // have dropped them on purpose.
    m_aheadRows = std::move(ahead);
    // A long list's tasks are sorted into their days over a few turns; the rows shown
    // meanwhile stay.
    m_filling = std::make_unique<UpcomingFeedBuilder>(overdueTasks, upcomingTasks, subtasks, m_today, m_overdueCollapsed,
                                                      m_feedWide, context, UpcomingFeedBuilder::Placing::InStretches);
    // The first steps run within this call, so a short feed can be complete before rebuild
    // returns.
    fillMore();
}

// Fills the first screenful from a limited read while the full upcoming list is still loading.
// False means that the list was left untouched and rebuild must carry on with its ordinary fill.
bool UpcomingScreen::showFirstDays(const QList<TaskEntry>& overdue, const QMap<QDate, QList<CheckItemWithTask>>& subtasks,
                                   const TaskRowContext& context)
{
    // Others' tasks may be left out of the upcoming list: its first days are not these.
    const auto& settings = environment().scope->read(appSettingsProvider)->value();
    if (!settings.hasData() || settings.value().hideOthersTasks)
        return false;
    // The block is one header plus its tasks when unfolded: 5 overdue tasks take 6 rows, or 1 when
    // collapsed. With 120 rows or more there is no room for upcoming tasks and the read is
    // skipped.
    const int overdueRows = overdue.isEmpty() ? 0 : 1 + (m_overdueCollapsed ? 0 : int(overdue.size()));
    QList<TaskEntry> firstDays;
    // Starts before today, so that a read without any dated task does not count today as covered.
    QDate lastDay = m_today.addDays(-1);
    bool whole = false;
    if (overdueRows < kUpcomingFirstRows) {
        try {
            firstDays = environment().scope->read(taskRepositoryProvider)
                            ->upcomingFirstDays(environment().scope->read(taskCalendarDayProvider)->day(), kUpcomingFirstRows);
        } catch (const std::exception&) {
            // A failed read is not reported: this is a shortcut, and the ordinary build takes
            // over.
            return false;
        }
        // Fewer than asked for: every upcoming task is in.
        whole = firstDays.size() < kUpcomingFirstRows;
        for (const TaskEntry& task : std::as_const(firstDays)) {
            if (task.dueDate)
                lastDay = std::max(lastDay, task.dueDate->toLocalTime().date());
        }
    }
    // A long overdue block fills the first screenful alone: its first tasks are enough.
    const QList<TaskEntry> overdueShown = overdueRows < kUpcomingFirstRows ? overdue : overdue.mid(0, kUpcomingFirstRows);
    UpcomingFeedBuilder first(overdueShown, firstDays, subtasks, m_today, m_overdueCollapsed, m_feedWide, context);
    // If the read reached its limit, days after the last one returned may have tasks not read yet,
    // so the rows end with that day. With 30 tasks returned out of 120 asked for, nothing is left
    // out and all rows count. Either way no more than 120 are shown.
    const int rows = std::min(kUpcomingFirstRows, whole ? first.rowCount() : first.rowsThrough(lastDay));
    if (rows <= 0)
        return false;
    // The copy serves two later uses: startRows compares it with the real feed, and the handler
    // for table writes takes its presence as the sign that early rows are on screen.
    m_aheadRows = first.next(rows);
    list()->setKeyboardOrder(std::nullopt);
    list()->setRows(*m_aheadRows);
    refreshHeader();
    showList();
    return true;
}

// Hands the first batch to the list. It needs a builder whose tasks are all placed and from which
// no rows have been taken, since it treats the next rows as the top of the feed.
void UpcomingScreen::startRows()
{
    // With a limit of 120, a feed of 80 rows gives 80 and one of 900 gives 120; without a limit
    // the whole feed is taken.
    const int count = m_firstRows ? std::min(*m_firstRows, m_filling->rowCount()) : m_filling->rowCount();
    QList<TaskListRow> first = m_filling->next(count);
    const std::optional<QList<TaskListRow>> ahead = std::exchange(m_aheadRows, std::nullopt);
    // The first days shown ahead are the feed's first rows: they stay, the rest follows them.
    const bool aheadStays = ahead && ahead->size() <= first.size() && list()->listModel().rowCount() == ahead->size()
        && std::equal(ahead->cbegin(), ahead->cend(), first.cbegin());
    if (aheadStays) {
        // The list still shows exactly the early rows and they match the new beginning, so just
        // the difference is added: 90 shown and 120 made means 30 appended, and what is on screen
        // is not replaced.
        list()->appendRows(first.mid(ahead->size()));
    } else {
        list()->setKeyboardOrder(std::nullopt);
        list()->setRows(std::move(first));
    }
    if (!m_filling->atEnd())
        list()->reserveRows(m_filling->rowCount());
    // The layout is handed over before the rows are complete because scrolling, drops and the
    // strip already need the places of the days. Following stays off, as a change could concern a
    // row not yet in the list; fillMore turns it on at the end.
    m_feed.reset(m_filling->layout(), m_overdueCollapsed);
    m_feed.stop();
    // With nothing left to append, this call just closes the fill. It destroys the builder, so
    // m_filling must not be used after it.
    if (m_filling->atEnd())
        fillMore();
    else
        m_fillNext->request();
    refreshHeader();
    showList();
}

// Does one turn's share of the fill and asks for another turn while work remains. A request may
// still be pending when the builder is already gone, hence the check for null.
void UpcomingScreen::fillMore()
{
    if (!m_filling)
        return;
    const auto whole = [this] { return m_filling->isPlaced() && m_filling->atEnd(); };
    // The time is checked after a step, so each turn moves the fill on by at least one even when
    // the budget is spent. Placing 7,000 tasks takes four steps of 2,000 at most; a feed of 1,620
    // rows then needs its first 120 and three steps of 500.
    do {
        if (!m_filling->isPlaced()) {
            // Every task placed: the first rows go to the list, which comes back here.
            if (m_filling->placeNext(kUpcomingTasksPlacedPerStep)) {
                // startRows may have finished the fill and destroyed the builder, so the loop must
                // not go on to its condition, which reads it.
                startRows();
                return;
            }
        } else if (!m_filling->atEnd()) {
            QList<TaskListRow> rows = m_filling->next(kUpcomingRowsPerStep);
            // atEnd is asked after next() has moved on, so the flag is true while more rows are to
            // follow and false with the last batch.
            list()->appendRows(std::move(rows), !m_filling->atEnd());
        }
    } while (!whole() && TurnBudget::hasTimeLeft());
    if (!whole()) {
        m_fillNext->request();
        return;
    }
    m_filling.reset();
    // Followed row by row only while both lists are in: a loading or failing one is shown empty.
    if (m_upcoming->value().hasData() && m_overdue->value().hasData())
        m_feed.resume();
}

// Completes a fill within this call, whatever time it takes, for callers that need a row far down.
// startRows can end the fill by itself, so the builder is checked again after it. The closing
// fillMore drops the builder and resumes following, or returns at once if there was nothing to
// finish.
void UpcomingScreen::finishFilling()
{
    if (m_filling && !m_filling->isPlaced()) {
        m_filling->placeNext(std::numeric_limits<qsizetype>::max());
        startRows();
    }
    if (m_filling && !m_filling->atEnd())
        list()->appendRows(m_filling->next(m_filling->rowCount()));
    fillMore();
}

void UpcomingScreen::selectDay(const QDate& day)
{
    chooseDay(day, true);
}

// Makes a day the selected one and shows its week. The day is also pinned for 3 seconds;
// followScroll passes the pin to the scroll rules and clears it when they say so.
void UpcomingScreen::chooseDay(const QDate& day, bool scroll)
{
    m_selected = day;
    m_weekStart = mondayOf(day);
    m_pinned = day;
    m_pinnedUntil = QDateTime::currentDateTime().addMSecs(3000);
    refreshHeader();
    publish();
    if (!scroll)
        return;
    // A day far down may not have its rows yet.
    finishFilling();
    const int item = upcomingItemOfDate(day, m_today);
    // Item 0 is the top of the feed: the overdue header, or row 0 when there is none. Other items
    // are counted from 1, so item 3 is dayRows[2]. A day beyond the feed gives -1 and nothing is
    // scrolled.
    const int row = item == 0 ? std::max(0, m_feed.places().overdueRow) : m_feed.places().dayRows.value(item - 1, -1);
    if (row < 0)
        return;
    // Set before the scroll starts, so that the scroll signals it causes already find the quiet
    // period in the state given to the scroll rules.
    m_quietUntil = QDateTime::currentDateTime().addMSecs(700);
    // The distance in items from the item highest on screen decides between glide and jump.
    int top = -1;
    double topLeading = 0;
    for (const UpcomingItemPosition& position : itemPositions()) {
        if (top < 0 || position.leading < topLeading) {
            top = position.index;
            topLeading = position.leading;
        }
    }
    // The distance is signed: from item 2 on top to item 5 it is 3, and the other way -3. With no
    // item on screen it is counted from item 0.
    list()->scrollToRow(row, upcomingScrollDurationMs(item - std::max(0, top)));
}

// Tells which item a row belongs to, in the numbering of upcomingItemOfDate. Rows before the first
// day, or any row of a feed without days, are item 0; -1 marks a row that itemPositions must leave
// out.
int UpcomingScreen::itemOfRow(int row) const
{
    const UpcomingFeedPlaces& places = m_feed.places();
    const QDate day = places.dayOfRow(row);
    if (day.isValid())
        return upcomingItemOfDate(day, m_today);
    if (places.dayRows.isEmpty() || row < places.dayRows.first())
        return 0;
    // After the last day: "Позже", then the feed's closing space, which is no item.
    return list()->listModel().rowAt(row).kind == TaskListRow::Kind::Spacer ? -1 : kUpcomingLaterItem;
}

// Measures the visible items as fractions of the viewport height, 0 being its top edge and 1 its
// bottom. Neighbouring rows of one item are joined, so a day with its tasks gives a single entry.
// An item cut off at the top starts with its first visible row, whose leading edge may be
// negative.
QList<UpcomingItemPosition> UpcomingScreen::itemPositions() const
{
    QList<UpcomingItemPosition> positions;
    const TaskListModel& model = list()->listModel();
    const double height = list()->viewport()->height();
    if (height <= 0 || model.rowCount() == 0)
        return positions;
    const QModelIndex first = list()->indexAt(QPoint(4, 0));
    // Starts at the row under the top edge instead of row 0, so the cost depends on what is
    // visible and not on the length of the feed.
    for (int row = first.isValid() ? first.row() : 0; row < model.rowCount(); ++row) {
        const QRect rect = list()->visualRect(model.index(row));
        if (!rect.isValid() || rect.top() >= height)
            break;
        const int item = itemOfRow(row);
        if (item < 0)
            continue;
        const double leading = rect.top() / height;
        // QRect::bottom() is the last pixel inside the rectangle, hence the 1. In a viewport of
        // 800, a row of 40 px at 200 runs from 0.25 to 0.3.
        const double trailing = (rect.bottom() + 1) / height;
        if (!positions.isEmpty() && positions.last().index == item)
            positions.last().trailing = trailing;
        else
            positions.append({item, leading, trailing});
    }
    return positions;
}

void UpcomingScreen::showMonthPicker()
{
    QPointer<UpcomingScreen> self(this);
    const QDate selected = m_selected;
    ModalRoute* route = showAdaptiveModal(this, [selected](ModalRoute& route) {
        auto* calendar = makeDayCalendar(QStringLiteral("upcomingMonthPicker"), QDate(2020, 1, 1), QDate(2100, 1, 1), selected);
        // A mouse click gives clicked, the Return key gives activated; both close the picker with
        // the day as its result.
        QObject::connect(calendar, &QCalendarWidget::activated, calendar, [&route](const QDate& day) { route.close(day); });
        QObject::connect(calendar, &QCalendarWidget::clicked, calendar, [&route](const QDate& day) { route.close(day); });
        return calendar;
    });
    route->onFinished(this, [self](const QVariant& result) {
        // Closing the picker without a day gives an invalid result and leaves the selection as it
        // was.
        if (self && result.isValid())
            self->selectDay(result.toDate());
    });
}

// Lets the selection follow the day on screen. Unlike chooseDay it neither pins the day nor
// scrolls, since scrolling from here would answer the user's own scroll with another. Releasing
// the pin and selecting a day are separate parts of the decision, and either can come alone.
void UpcomingScreen::followScroll(bool byHand)
{
    if (!list()->isVisible())
        return;
    const UpcomingScrollSyncState state{m_today, m_selected, m_pinned, m_pinnedUntil, m_quietUntil};
    const UpcomingScrollDecision decision =
        upcomingScrollSync(state, itemPositions(), QDateTime::currentDateTime(), byHand);
    if (decision.releasePin) {
        m_pinned.reset();
        m_pinnedUntil = QDateTime();
    }
    if (!decision.select)
        return;
    m_selected = *decision.select;
    m_weekStart = mondayOf(m_selected);
    refreshHeader();
    publish();
}

void UpcomingScreen::resizeEvent(QResizeEvent* event)
{
    TaskPage::resizeEvent(event);
    const bool wide = window() && window()->width() >= 900;
    // Only crossing 900 px matters: going from 880 to 920 rebuilds once, going on to 1100 does
    // nothing. Other states than the list have no day blocks to adapt.
    if (wide == m_feedWide || shownState() != QStringLiteral("list"))
        return;
    // The day blocks gain or lose their add rows; the day at the top stays there.
    const int top = upcomingTopItem(itemPositions());
    rebuild();
    // The overdue block and "Позже" have no entry in dayRows, so there is no day to go back to.
    if (top <= 0 || top >= kUpcomingLaterItem)
        return;
    // Looked up after the rebuild, because the added or removed rows have shifted the days.
    const int row = m_feed.places().dayRows.value(top - 1, -1);
    if (row < 0)
        return;
    // The correcting scroll is not the user's, so it gets the same quiet period as a chosen day.
    m_quietUntil = QDateTime::currentDateTime().addMSecs(700);
    list()->scrollToRow(row, 0);
}

// The task is taken from the loaded lists first and from the database if it is not there. One
// found in neither is ignored. The new date is local midnight of the day it was dropped on.
void UpcomingScreen::rescheduleByDrag(const DraggedTask& dragged, const QDate& day)
{
    std::optional<TaskEntry> task;
    if (m_upcoming->value().hasData()) {
        for (const TaskEntry& entry : m_upcoming->value().value() + (m_overdue->value().hasData() ? m_overdue->value().value() : QList<TaskEntry>())) {
            if (entry.id == dragged.id)
                task = entry;
        }
    }
    if (!task)
        task = environment().scope->read(taskDaoProvider)->findById(dragged.id);
    if (!task)
        return;
    environment().actionsFor(this).rescheduleWithUndo(*task, localDateTime(day, QTime(0, 0)),
                                                      QStringLiteral("Срок изменён на ") + upcomingDropDateLabel(day, m_today));
}

// Action 1 folds or unfolds the overdue block; any other action on that header opens the sheet
// that moves its tasks to another date.
void UpcomingScreen::onHeaderAction(const QString& key, int action)
{
    if (key != QStringLiteral("overdue"))
        return;
    if (action == 1) {
        // Folding changes how many rows the feed has, and both the builder and the follower are
        // given the flag, so the feed is built again.
        m_overdueCollapsed = !m_overdueCollapsed;
        rebuild();
        return;
    }
    // The ids are collected before the sheet opens: a task that becomes overdue while it is open
    // is not moved along.
    QStringList ids;
    if (m_overdue->value().hasData()) {
        for (const TaskEntry& task : m_overdue->value().value())
            ids << task.id;
    }
    if (ids.isEmpty())
        return;
    RescheduleSheetOptions options;
    options.allowTime = false;
    options.title = QStringLiteral("Перенести просроченные");
    QPointer<UpcomingScreen> self(this);
    showRescheduleSheet(this, *environment().scope, options, [self, ids](std::optional<RescheduleResult> result) {
        if (!self || !result)
            return;
        // The error is turned into a message here, as exceptions must not travel through Qt's
        // event loop.
        try {
            self->environment().controller().rescheduleTasks(ids, result->date);
        } catch (const std::exception& error) {
            AppSnack::show(self, TaskActions::failureText(error));
        }
    });
}

} // namespace korvane
