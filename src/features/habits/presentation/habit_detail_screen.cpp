/*
 * Shows the page of one habit: a bar with title and actions above the scrolled cards. Two live
 * values, the habit and its marks, feed it, and this screen also holds the chosen period and
 * grouping. Whatever changes, be it live data, a drop-down or the date override, ends in
 * refresh(), which passes the whole state to HabitDetailCards. Menu actions go to the controller,
 * and a change of page is requested through navigationRequested.
 */
#include "features/habits/presentation/habit_detail_screen.h"

#include "features/habits/application/habit_controller.h"
#include "features/habits/presentation/habit_detail_cards.h"
#include "features/habits/presentation/habit_dialogs.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/popup_menu.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kMaxColumnWidth = 760;

} // namespace

HabitDetailScreen::HabitDetailScreen(ProviderScope& scope, const QString& habitId, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_controller(*scope.read(habitControllerProvider))
    , m_id(habitId)
{
    setObjectName(QStringLiteral("habitDetailScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* content = new QWidget(this);
    // Cards fit any width; never let the screen push the window wider.
    content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // buildBar creates m_title, m_edit and m_more, which refresh() uses, so it has to run before
    // the first refresh.
    column->addWidget(buildBar());
    m_cards = new HabitDetailCards;
    connect(m_cards, &HabitDetailCards::scorePeriodChosen, this, &HabitDetailScreen::setScorePeriod);
    connect(m_cards, &HabitDetailCards::historyByMonthChosen, this, &HabitDetailScreen::setHistoryByMonth);
    m_scroll = makeCentredScrollPage(m_cards, kMaxColumnWidth, QMargins(24, 8, 24, 32));
    m_scroll->setObjectName(QStringLiteral("habitDetailScroll"));
    m_scroll->setParent(content);
    column->addWidget(m_scroll, 1);
    // Holds the bar at the top while there is no habit to show.
    column->addStretch(0);
    layout->addWidget(content);

    // Both watches must be set before refresh() runs, as it reads through these pointers without a
    // check.
    m_habit = habitByIdProvider.watch(scope, habitId);
    m_marks = habitMarksForProvider.watch(scope, habitId);
    connect(m_habit.get(), &LiveValueBase::changed, this, &HabitDetailScreen::scheduleRefresh);
    connect(m_marks.get(), &LiveValueBase::changed, this, &HabitDetailScreen::scheduleRefresh);
    // Called directly, not scheduled, so the page already has whatever data is available when the
    // constructor returns.
    refresh();
}

void HabitDetailScreen::setToday(const std::optional<QDate>& today)
{
    // An empty optional goes back to the system date.
    m_today = today;
    refresh();
}

void HabitDetailScreen::setScorePeriod(int days)
{
    // The refresh passes the period back to the cards, which select it in the drop-down again;
    // that emits no signal, so the round ends there.
    m_period = days;
    refresh();
}

void HabitDetailScreen::setHistoryByMonth(bool byMonth)
{
    m_byMonth = byMonth;
    refresh();
}

QDate HabitDetailScreen::today() const
{
    return m_today.value_or(QDate::currentDate());
}

void HabitDetailScreen::scheduleRefresh()
{
    // The habit and its marks often change in the same turn: show both at once.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // A zero timer fires once control is back in the event loop, after the changes of the current
    // turn. With `this` as context, the call is dropped if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before refreshing, so a change that arrives during refresh() can schedule
        // another one.
        m_refreshPending = false;
        refresh();
    });
}

void HabitDetailScreen::refresh()
{
    // No data yet and data without a habit both become an empty optional, and the page then shows
    // only the bar with its back button.
    const std::optional<HabitRow> habit = m_habit->value().hasData() ? m_habit->value().value() : std::nullopt;
    m_title->setText(habit ? habit->name : QString());
    m_edit->setVisible(habit.has_value());
    m_more->setVisible(habit.has_value());
    m_scroll->setVisible(habit.has_value());
    if (!habit)
        return;
    // Marks that have not arrived count as empty, so the habit appears without waiting for them.
    const HabitValues marks = m_marks->value().hasData() ? m_marks->value().value() : HabitValues{};
    m_cards->showHabit(*habit, marks, today(), m_period, m_byMonth);
}

QWidget* HabitDetailScreen::buildBar()
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 12, 12, 8);
    row->setSpacing(4);
    auto* back = new AppIconButton(AppIcon::ArrowBack, QStringLiteral("Назад"), bar);
    connect(back, &QAbstractButton::clicked, this, [this] { Q_EMIT navigationRequested(QStringLiteral("/habits")); });
    row->addWidget(back);
    m_title = new AppLabel(QString(), AppTextStyles::sectionTitle(), bar);
    m_title->setObjectName(QStringLiteral("habitTitle"));
    m_title->setTextInteractionFlags(Qt::NoTextInteraction);
    row->addWidget(m_title, 1);
    m_edit = new AppIconButton(AppIcon::Edit, QStringLiteral("Изменить"), bar);
    connect(m_edit, &QAbstractButton::clicked, this,
            [this] { Q_EMIT navigationRequested(QStringLiteral("/habits/") + m_id + QStringLiteral("/edit")); });
    row->addWidget(m_edit);
    m_more = new AppIconButton(AppIcon::MoreVertical, QStringLiteral("Ещё"), bar);
    m_more->setObjectName(QStringLiteral("habitMore"));
    connect(m_more, &QAbstractButton::clicked, this, &HabitDetailScreen::showMoreMenu);
    row->addWidget(m_more);
    return bar;
}

void HabitDetailScreen::showMoreMenu()
{
    if (!m_habit->value().hasData() || !m_habit->value().value())
        return;
    QMenu menu;
    QAction* archive = menu.addAction(m_habit->value().value()->isArchived ? QStringLiteral("Вернуть из архива")
                                                                           : QStringLiteral("В архив"));
    QAction* remove = menu.addAction(QStringLiteral("Удалить"));
    // The screen may be destroyed while the menu is open. The pointer turns null in that case, and
    // no member may be touched before it has been checked.
    QPointer<HabitDetailScreen> alive(this);
    QAction* chosen = execPopupMenu(menu, this, m_more->mapToGlobal(QPoint(0, m_more->height())));
    if (!alive)
        return;
    // Closing the menu without a choice matches neither action, so nothing happens.
    if (chosen == archive)
        archiveOrRestore();
    else if (chosen == remove)
        confirmDelete();
}

void HabitDetailScreen::archiveOrRestore()
{
    if (!m_habit->value().hasData() || !m_habit->value().value())
        return;
    // The new state is worked out once, before the call: setArchived may change the live value,
    // and the message below must still name what was done.
    const bool archived = !m_habit->value().value()->isArchived;
    try {
        m_controller.setArchived(m_id, archived);
    } catch (const std::exception& failure) {
        // Only a UserFacingError brings its own text to the user; other exceptions get the general
        // message.
        const auto* userFacing = dynamic_cast<const UserFacingError*>(&failure);
        AppSnack::show(this, userFacing ? userFacing->message() : QStringLiteral("Не удалось сохранить изменения"));
        return;
    }
    AppSnack::show(this, archived ? QStringLiteral("Привычка в архиве") : QStringLiteral("Привычка возвращена"));
}

void HabitDetailScreen::confirmDelete()
{
    if (!m_habit->value().hasData() || !m_habit->value().value())
        return;
    // The answer arrives later through the callback, so this method returns while the dialog is
    // still open. A result that does not convert to true leaves the habit alone.
    confirmHabitDelete(this, *m_habit->value().value())->onFinished(this, [this](const QVariant& result) {
        if (!result.toBool())
            return;
        try {
            m_controller.deleteHabit(m_id);
        } catch (const std::exception& failure) {
            const auto* userFacing = dynamic_cast<const UserFacingError*>(&failure);
            AppSnack::show(this, userFacing ? userFacing->message() : QStringLiteral("Не удалось удалить привычку"));
            return;
        }
        // Reached only after a successful delete; on failure the user stays on the page with the
        // message.
        Q_EMIT navigationRequested(QStringLiteral("/habits"));
    });
}

} // namespace korvane
