/*
 * Shows the active or archived habits and carries out what is done to them. Two live values, the
 * habits and their marks, call refresh on change, and refresh picks one page of the stack: error,
 * loading, empty or table. Signals from the table lead to navigation, a mark change, a value
 * dialog or the habit menu. Changes go through the controller, and the handlers do not touch the
 * table themselves; it is filled in refresh alone. Dialogs answer later through onFinished, and
 * failures thrown by the controller end in showFailure.
 */
#include "features/habits/presentation/habits_screen.h"

#include "features/habits/application/habit_controller.h"
#include "features/habits/presentation/habit_confetti.h"
#include "features/habits/presentation/habit_dialogs.h"
#include "features/habits/presentation/habit_format.h"
#include "features/habits/presentation/habit_table_header.h"
#include "features/habits/presentation/habit_table_view.h"
#include "shared/widgets/popup_menu.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/page_column.h"
#include "shared/widgets/skeleton_row.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace korvane {

HabitsScreen::HabitsScreen(ProviderScope& scope, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_controller(*scope.read(habitControllerProvider))
{
    setObjectName(QStringLiteral("habitsScreen"));
    // Placed by hand in the main pages' column, so the title starts where theirs does;
    // the table fits any width, and never pushes the window wider.
    auto* content = new QWidget(this);
    m_content = content;

    // The layout keeps the style's margins, as the task pages' column does.
    auto* column = new QVBoxLayout(content);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addSpacing(16);

    // Has no parent yet; addLayout below places it in the column once its pages are added.
    m_body = new QStackedLayout;
    m_loading = makeSkeletonRows(3, 56, content);
    m_error = new ErrorState(QStringLiteral("Не удалось загрузить данные. Попробуйте позже."), content);
    m_emptyActive = new EmptyState(
        QStringLiteral("Привычек пока нет"),
        QStringLiteral("Создайте первую привычку - отмечайте её каждый день и следите за прогрессом в календаре и статистике."),
        QStringLiteral("Добавить привычку"), [this] { addHabit(); }, content);
    m_emptyArchive = new EmptyState(QStringLiteral("Архив пуст"),
                                    QStringLiteral("Архивированные привычки появятся здесь - их история сохраняется."),
                                    std::nullopt, {}, content);
    m_tablePage = new QWidget(content);
    auto* tableColumn = new QVBoxLayout(m_tablePage);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(8);
    // Created before the header, which needs the view, although the header comes first in the
    // layout.
    m_table = new HabitTableView(m_tablePage);
    m_header = new HabitTableHeader(m_table, m_tablePage);
    tableColumn->addWidget(m_header);
    tableColumn->addWidget(m_table, 1);
    for (QWidget* page : {m_loading, m_error, m_emptyActive, m_emptyArchive, m_tablePage})
        m_body->addWidget(page);
    column->addLayout(m_body, 1);

    connect(m_table, &HabitTableView::cellClicked, this, &HabitsScreen::onCellClicked);
    connect(m_table, &HabitTableView::rowClicked, this,
            [this](const QString& id) { Q_EMIT navigationRequested(QStringLiteral("/habits/") + id); });
    connect(m_table, &HabitTableView::menuRequested, this, &HabitsScreen::openMenu);

    // Has to be set before watchHabits, which calls refresh at once, and refresh reads the marks.
    m_marks = m_scope.read(habitMarksProvider);
    connect(m_marks.get(), &LiveValueBase::changed, this, &HabitsScreen::refresh);
    watchHabits();
}

void HabitsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

void HabitsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window's width decides the insets; it may have changed while hidden.
    placeContent();
}

void HabitsScreen::placeContent()
{
    const QRect column = pageColumnGeometry(size(), window() ? window()->width() : width());
    // The table runs to the page's bottom edge; the column's bottom margin is for lists that end.
    m_content->setGeometry(column.adjusted(0, 0, 0, height() - column.bottom() - 1));
}

QWidget* HabitsScreen::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    AppTextStyle titleStyle = AppTextStyles::pageTitle();
    titleStyle.font.setWeight(QFont::ExtraBold);
    m_title = new AppLabel(QStringLiteral("Привычки"), titleStyle, header);
    row->addWidget(m_title, 1);
    auto* add = new AppIconButton(AppIcon::Plus, QStringLiteral("Добавить привычку"), header);
    connect(add, &QAbstractButton::clicked, this, &HabitsScreen::addHabit);
    row->addWidget(add);
    auto* more = new AppIconButton(AppIcon::MoreVertical, QStringLiteral("Ещё"), header);
    connect(more, &QAbstractButton::clicked, this, [this, more] {
        QMenu menu;
        QAction* toggle = menu.addAction(m_showArchived ? QStringLiteral("К активным") : QStringLiteral("Архив привычек"));
        // Dismissing the menu does not return the toggle action, so the list stays as it is.
        if (execPopupMenu(menu, this, more->mapToGlobal(QPoint(0, more->height()))) == toggle)
            setShowArchived(!m_showArchived);
    });
    row->addWidget(more);
    return header;
}

void HabitsScreen::setShowArchived(bool archived)
{
    // Leaves the current subscription alone when nothing changes.
    if (m_showArchived == archived)
        return;
    m_showArchived = archived;
    m_title->setText(archived ? QStringLiteral("Привычки · архив") : QStringLiteral("Привычки"));
    watchHabits();
}

void HabitsScreen::watchHabits()
{
    // Dropped first, so that the list no longer shown cannot trigger refresh and switching back
    // and forth does not pile up connections. On the first call there is nothing to drop.
    disconnect(m_habitsConnection);
    m_habits = m_scope.read(m_showArchived ? archivedHabitsProvider : habitsProvider);
    m_habitsConnection = connect(m_habits.get(), &LiveValueBase::changed, this, &HabitsScreen::refresh);
    // The newly chosen list may already have its value and then would not signal a change, so the
    // page is set right away.
    refresh();
}

void HabitsScreen::refresh()
{
    const AsyncValue<QList<HabitRow>>& habits = m_habits->value();
    // The error is checked before data, so a failed list shows the error page even if it still
    // holds earlier habits.
    if (habits.hasError()) {
        m_body->setCurrentWidget(m_error);
        return;
    }
    if (!habits.hasData()) {
        m_body->setCurrentWidget(m_loading);
        return;
    }
    if (habits.value().isEmpty()) {
        m_body->setCurrentWidget(m_showArchived ? m_emptyArchive : m_emptyActive);
        return;
    }
    // Marks still loading or failed count as none, so the habits show at once.
    const AllHabitMarks marks = m_marks->value().hasData() ? m_marks->value().value() : AllHabitMarks{};
    m_table->setHabits(habits.value(), marks);
    // The header takes its days and columns from the view but is not told when they change.
    m_header->update();
    m_body->setCurrentWidget(m_tablePage);
}

void HabitsScreen::addHabit()
{
    showHabitTypeSheet(this)->onFinished(this, [this](const QVariant& result) {
        // An invalid result means that no type was chosen. Otherwise its text becomes the query
        // that createHabitFormScreen reads.
        if (result.isValid())
            Q_EMIT navigationRequested(QStringLiteral("/habits/new?type=") + result.toString());
    });
}

void HabitsScreen::onCellClicked(const HabitRow& habit, const QDate& day, double value)
{
    // Type 1 holds an amount and needs the dialog; other types are toggled directly. Both store
    // the mark under the day's midnight.
    if (habit.type == 1) {
        askForValue(habit, day, value);
        return;
    }
    // Caught here because an exception must not escape from a slot into Qt's event loop.
    try {
        if (m_controller.toggleMark(QDateTime(day, QTime(0, 0)), habit.id, value))
            showHabitConfetti(this, habitColorOf(habit));
    } catch (const std::exception& failure) {
        showFailure(failure);
    }
}

void HabitsScreen::askForValue(const HabitRow& habit, const QDate& day, double value)
{
    // Habit, day and old value are captured by copy: the dialog ends after this call has returned,
    // when the references may no longer be valid.
    showHabitValueDialog(this, habit, value)->onFinished(this, [this, habit, day, value](const QVariant& result) {
        if (!result.isValid())
            return;
        const double entered = result.toDouble();
        try {
            m_controller.setValue(QDateTime(day, QTime(0, 0)), habit.id, entered);
        } catch (const std::exception& failure) {
            showFailure(failure);
            return;
        }
        // Celebrates just the step from no value to the target: with a target of 10, going from 0
        // to 10 does, while raising 3 to 10 does not.
        if (!(value > 0) && habitValueReachesTarget(habit, entered))
            showHabitConfetti(this, habitColorOf(habit));
    });
}

void HabitsScreen::openMenu(const HabitRow& habit)
{
    showHabitMenu(this, habit)->onFinished(this, [this, habit](const QVariant& result) {
        // A dismissed menu gives a text that matches no branch, so nothing happens.
        const QString choice = result.toString();
        if (choice == QLatin1String("edit"))
            Q_EMIT navigationRequested(QStringLiteral("/habits/") + habit.id + QStringLiteral("/edit"));
        else if (choice == QLatin1String("archive"))
            archive(habit);
        else if (choice == QLatin1String("delete"))
            remove(habit);
    });
}

void HabitsScreen::archive(const HabitRow& habit)
{
    // One menu choice serves both ways: the new state is the opposite of the one the row was shown
    // with.
    const bool archived = !habit.isArchived;
    try {
        m_controller.setArchived(habit.id, archived);
    } catch (const std::exception& failure) {
        showFailure(failure);
        // Returns before the snack, so success is not announced for a change that failed.
        return;
    }
    AppSnack::show(this, archived ? QStringLiteral("Привычка в архиве") : QStringLiteral("Привычка возвращена"));
}

void HabitsScreen::remove(const HabitRow& habit)
{
    confirmHabitDelete(this, habit)->onFinished(this, [this, habit](const QVariant& result) {
        // An invalid result converts to false, so closing the dialog without an answer deletes
        // nothing.
        if (!result.toBool())
            return;
        try {
            m_controller.deleteHabit(habit.id);
        } catch (const std::exception& failure) {
            showFailure(failure);
            return;
        }
        AppSnack::show(this, QStringLiteral("Привычка удалена"));
    });
}

void HabitsScreen::showFailure(const std::exception& failure)
{
    // The table keeps showing what is stored; the person learns why nothing changed.
    const auto* userFacing = dynamic_cast<const UserFacingError*>(&failure);
    // Just a UserFacingError has its own message shown; anything else gets the general text, and
    // what() goes to the log in both cases. The handlers catch by reference, which keeps the
    // thrown type for the cast.
    AppSnack::show(this, userFacing ? userFacing->message() : QStringLiteral("Не удалось сохранить изменения"));
    qWarning() << "habit change failed:" << failure.what();
}

} // namespace korvane
