/*
 * Builds the frame of a narrow window around a page host: a selection bar, a four-item bottom bar
 * and a floating add button. The current path arrives through setCurrentPath and is kept in
 * m_path, from which the highlighted item, the button's look and action and the back step are
 * worked out. A tap or back step only asks the navigate action for a route, so the caller must
 * report the new path through setCurrentPath afterwards. The selection stays with the callbacks in
 * MobileShellSources and is read anew when needed, which is why refreshSelection has to be called
 * after it changes. While the shell is shown it also filters the application's events to catch
 * back requests that would not reach it otherwise.
 */
#include "features/shell/presentation/mobile_nav_shell.h"

#include "features/navigation/application/mobile_nav_history.h"
#include "features/shell/application/shell_nav_data.h"
#include "features/shell/domain/bulk_outcome.h"
#include "features/shell/domain/shell_shortcuts.h"
#include "shared/widgets/app_icon.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_motion.h"
#include "shared/theme/app_text_styles.h"

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace korvane {

namespace {

constexpr int kBarHeight = 80;
constexpr int kFabSize = 56;
constexpr int kItemAnimationMs = 120;

AppIcon iconOf(MobileNavItem item)
{
    switch (item) {
    case MobileNavItem::Today:
        return AppIcon::CalendarDay;
    case MobileNavItem::Upcoming:
        return AppIcon::EventNote;
    case MobileNavItem::Search:
        return AppIcon::Search;
    case MobileNavItem::Browse:
        return AppIcon::Menu;
    }
    return AppIcon::Dot;
}

// One bottom-bar item: the icon in a pill, the label under it.
class NavBarItem : public QWidget
{
public:
    // The object name built from the route doubles as a lookup key: setCurrentPath compares it to
    // find the item to highlight, so both places must build it the same way.
    NavBarItem(MobileNavItem item, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_item(item)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("mobileNav:") + mobileNavRoute(item));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(mobileNavLabel(item));
        m_animation.setEasingCurve(QEasingCurve::OutCubic);
        // Each animation step only stores m_t and asks for a repaint; paintEvent derives the pill,
        // icon size and colours from that one value.
        connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_t = value.toReal();
            update();
        });
    }

    // Calling this again with the same state does nothing, so a repeated path update does not
    // restart a running animation. A reversal starts from the current m_t: an item deselected at
    // 0.4 runs from 0.4 down to 0 without jumping to 1 first.
    void setSelected(bool selected)
    {
        if (selected == m_selected)
            return;
        m_selected = selected;
        const qreal target = selected ? 1.0 : 0.0;
        const int duration = AppMotion::of(kItemAnimationMs);
        // Stopped before m_t is set directly below, or a running animation would overwrite the
        // final state at its next step.
        m_animation.stop();
        // A bar that is not on screen yet starts in its final state.
        if (duration == 0 || !isVisible()) {
            m_t = target;
            update();
            return;
        }
        m_animation.setStartValue(m_t);
        m_animation.setEndValue(target);
        m_animation.setDuration(duration);
        m_animation.start();
    }
    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A 56 by 30 pill centred across the item: at a width of 100 it starts at x = 22. It ends
        // at y = 40, which leaves 4 px before the label at y = 44.
        const QRectF pill((width() - 56) / 2.0, 10, 56, 30);
        QColor fill = AppColors::accentMuted();
        // A press shows the pill at 0.45 or more even on an unselected item, while a selected one
        // keeps its full strength. The value replaces the alpha that accentMuted came with.
        fill.setAlphaF(m_pressed ? std::max<qreal>(0.45, m_t) : m_t);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(pill, 15, 15);
        // The icon grows slightly with the selection, from 21.12 px at m_t = 0 to 22 px at 1,
        // around the centre of the pill.
        const qreal size = 22 * (0.96 + 0.04 * m_t);
        paintAppIcon(painter, iconOf(m_item),
                       QRectF(pill.center().x() - size / 2, pill.center().y() - size / 2, size, size),
                       blend(AppColors::textMuted(), AppColors::accent(), m_t));
        painter.setFont(AppTextStyles::caption().font);
        painter.setPen(blend(AppColors::textSecondary(), AppColors::accent(), m_t));
        const QString label = painter.fontMetrics().elidedText(mobileNavLabel(m_item), Qt::ElideRight, width() - 4);
        painter.drawText(QRectF(2, 44, width() - 4, 20), Qt::AlignHCenter | Qt::AlignTop, label);
    }
    // The base handler is left out on purpose of keeping the press: it would ignore the event, and
    // the release would then go to a parent instead of this item.
    void mousePressEvent(QMouseEvent*) override
    {
        m_pressed = true;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_pressed = false;
        update();
        // Qt sends the release to the widget that took the press even if the pointer has left it,
        // so dragging off the item before letting go cancels the tap.
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    // Mixes each channel linearly, alpha included: from 0.2 to 0.6 at t = 0.5 gives 0.4. Expects t
    // between 0 and 1, which m_t keeps because OutCubic does not overshoot.
    static QColor blend(const QColor& from, const QColor& to, qreal t)
    {
        return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                                from.greenF() + (to.greenF() - from.greenF()) * t,
                                from.blueF() + (to.blueF() - from.blueF()) * t,
                                from.alphaF() + (to.alphaF() - from.alphaF()) * t);
    }

    MobileNavItem m_item;
    std::function<void()> m_onTap;
    bool m_selected = false;
    bool m_pressed = false;
    // 0 unselected, 1 selected; runs between them when the selection moves.
    qreal m_t = 0;
    QVariantAnimation m_animation;
};

// The button shows only an icon, so the tooltip also serves as its accessible name. The 22 px icon
// sits in a 44 px square to give a finger enough to hit.
QToolButton* barButton(AppIcon icon, const QString& tooltip, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setIcon(appQIcon(icon, AppColors::textSecondary(), 22));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(44, 44);
    return button;
}

} // namespace

// The data and history are held by reference and must outlive the shell. The selection and task
// sheet callbacks, where given, are already called from here through refreshSelection, so they
// must be usable at construction time. The path is still empty then.
MobileNavShell::MobileNavShell(ShellNavData& data, MobileNavHistory& history, ShellActions actions,
                               MobileShellSources sources, QWidget* parent)
    : QWidget(parent)
    , m_data(data)
    , m_history(history)
    , m_actions(std::move(actions))
    , m_sources(std::move(sources))
{
    setObjectName(QStringLiteral("mobileNavShell"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_pageHost = new QWidget(this);
    m_pageHost->setObjectName(QStringLiteral("mobilePageHost"));
    auto* pageLayout = new QVBoxLayout(m_pageHost);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    // The page host alone has a stretch factor, so it takes the height the two bars leave over and
    // shrinks when the selection bar appears.
    column->addWidget(m_pageHost, 1);

    m_selectionBar = new QWidget(this);
    m_selectionBar->setObjectName(QStringLiteral("selectionBar"));
    m_selectionBar->setAutoFillBackground(true);
    auto* selectionRow = new QHBoxLayout(m_selectionBar);
    selectionRow->setContentsMargins(8, 4, 8, 4);
    auto* clear = barButton(AppIcon::Close, QStringLiteral("Снять выделение"), QStringLiteral("selectionClear"),
                            m_selectionBar);
    connect(clear, &QToolButton::clicked, this, [this] {
        // Every source is an optional std::function, and calling an empty one throws, hence the
        // test before the call.
        if (m_sources.clearSelection)
            m_sources.clearSelection();
    });
    selectionRow->addWidget(clear);
    m_selectionCount = new QLabel(m_selectionBar);
    m_selectionCount->setObjectName(QStringLiteral("selectionCount"));
    selectionRow->addWidget(m_selectionCount, 1);
    auto* complete = barButton(AppIcon::Check, QStringLiteral("Завершить выделенные"),
                               QStringLiteral("selectionComplete"), m_selectionBar);
    connect(complete, &QToolButton::clicked, this, &MobileNavShell::bulkComplete);
    auto* duplicate = barButton(AppIcon::Copy, QStringLiteral("Дублировать выделенные"),
                                QStringLiteral("selectionDuplicate"), m_selectionBar);
    connect(duplicate, &QToolButton::clicked, this, &MobileNavShell::bulkDuplicate);
    auto* remove = barButton(AppIcon::Delete, QStringLiteral("Удалить выделенные"),
                             QStringLiteral("selectionDelete"), m_selectionBar);
    connect(remove, &QToolButton::clicked, this, &MobileNavShell::bulkDelete);
    selectionRow->addWidget(complete);
    selectionRow->addWidget(duplicate);
    selectionRow->addWidget(remove);
    column->addWidget(m_selectionBar);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("mobileNavBar"));
    m_bar->setFixedHeight(kBarHeight);
    auto* barRow = new QHBoxLayout(m_bar);
    barRow->setContentsMargins(4, 0, 4, 8);
    barRow->setSpacing(0);
    // The item is captured by value because the loop variable is gone by the time of a tap. Equal
    // stretch factors share out the width of the bar.
    for (MobileNavItem item : {MobileNavItem::Today, MobileNavItem::Upcoming, MobileNavItem::Search,
                               MobileNavItem::Browse})
        barRow->addWidget(new NavBarItem(item, [this, item] { tapItem(item); }, m_bar), 1);
    column->addWidget(m_bar);

    // Kept out of the layout so that it can float over the page; placeFab has to position it by
    // hand.
    m_fab = new QToolButton(this);
    m_fab->setObjectName(QStringLiteral("shellFab"));
    m_fab->setFixedSize(kFabSize, kFabSize);
    m_fab->setIconSize(QSize(26, 26));
    m_fab->setCursor(Qt::PointingHandCursor);
    connect(m_fab, &QToolButton::clicked, this, &MobileNavShell::onFab);
    // The project on screen may load, or become an event, after its path was set, and that changes
    // what the button offers.
    connect(&m_data, &ShellNavData::changed, this, &MobileNavShell::refreshFab);

    refreshSelection();
}

// Only mirrors a navigation that has taken place; it neither navigates nor touches the history.
// m_path has to be set before refreshFab, which reads it.
void MobileNavShell::setCurrentPath(const QString& path)
{
    m_path = path;
    const MobileNavItem selected = selectedMobileItem(path);
    for (auto* item : m_bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // NavBarItem declares no Q_OBJECT, so qobject_cast cannot pick it out and the search goes
        // over plain widgets with a dynamic_cast.
        if (auto* navItem = dynamic_cast<NavBarItem*>(item))
            navItem->setSelected(navItem->objectName() == QStringLiteral("mobileNav:") + mobileNavRoute(selected));
    }
    refreshFab();
}

// A missing selectedTaskIds source counts as an empty selection, which hides the bar.
void MobileNavShell::refreshSelection()
{
    const QStringList ids = m_sources.selectedTaskIds ? m_sources.selectedTaskIds() : QStringList();
    m_selectionBar->setVisible(!ids.isEmpty());
    m_selectionCount->setText(QStringLiteral("Выделено: ") + QString::number(ids.size()));
    refreshFab();
}

// Empty when the path names no project, when the data does not hold that project, or when it is
// not an event. refreshFab and onFab both ask here, so the button's look and its action rest on
// the same answer.
std::optional<ProjectEntry> MobileNavShell::eventProject() const
{
    const std::optional<QString> id = activeProjectId(m_path);
    if (!id)
        return std::nullopt;
    const std::optional<ProjectEntry> project = m_data.projectById(*id);
    if (!project || !project->isEvent)
        return std::nullopt;
    return project;
}

// Works everything out afresh from the path, the data and the sources. Nothing here listens for
// the task sheet: its state is read only when a path, selection or data change brings control to
// this method.
void MobileNavShell::refreshFab()
{
    const bool selecting = m_sources.selectedTaskIds && !m_sources.selectedTaskIds().isEmpty();
    const bool sheetOpen = m_sources.taskSheetOpen && m_sources.taskSheetOpen();
    m_fab->setVisible(!selecting && !isDetailRoute(m_path) && !sheetOpen);
    const FabAction action = fabActionFor(m_path, eventProject().has_value());
    m_fab->setIcon(appQIcon(action == FabAction::NewEvent ? AppIcon::EventNote : AppIcon::Plus, Qt::white, 26));
    switch (action) {
    case FabAction::NewEvent:
        m_fab->setToolTip(QStringLiteral("Новое мероприятие"));
        break;
    case FabAction::NewHabit:
        m_fab->setToolTip(QStringLiteral("Новая привычка"));
        break;
    default:
        m_fab->setToolTip(QStringLiteral("Новая задача"));
    }
    // Has to follow the switch, since it copies the tooltip chosen there.
    m_fab->setAccessibleName(m_fab->toolTip());
    m_fab->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 16px; }"
                                        "QToolButton:pressed { background: %2; }")
                             .arg(AppColors::accent().name(), AppColors::accent().darker(115).name()));
    placeFab();
}

// Puts the button 16 px from the right edge and 16 px above the bars. In a shell 400 wide with the
// bottom bar at y = 720 and no selection bar, it lands at x = 400 - 56 - 16 = 328 and y = 720 - 56
// - 16 = 648. Raising it keeps it above page content added later.
void MobileNavShell::placeFab()
{
    const int bottom = m_bar->geometry().top() - (m_selectionBar->isVisible() ? m_selectionBar->height() : 0);
    m_fab->move(width() - kFabSize - 16, bottom - kFabSize - 16);
    m_fab->raise();
}

void MobileNavShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFab();
}

// The bottom bar fills no background of its own, so its colour and top border are painted here,
// behind it, from its geometry in the shell's coordinates.
void MobileNavShell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::bg());
    const QRect bar = m_bar->geometry();
    painter.fillRect(bar, AppColors::sidebar());
    painter.setPen(AppColors::border());
    painter.drawLine(bar.topLeft(), bar.topRight());
    if (m_selectionBar->isVisible())
        painter.fillRect(m_selectionBar->geometry(), AppColors::bgElevated());
}

// Decides again at the click from the same inputs as refreshFab. The NewEvent branch reads the
// project without a test, so fabActionFor may return that action only when told that there is an
// event project.
void MobileNavShell::onFab()
{
    const std::optional<ProjectEntry> project = eventProject();
    switch (fabActionFor(m_path, project.has_value())) {
    case FabAction::NewEvent:
        if (m_sources.openEventForm)
            m_sources.openEventForm(project->id, project->name);
        break;
    case FabAction::NewHabit:
        if (m_sources.openHabitTypeSheet)
            m_sources.openHabitTypeSheet();
        break;
    case FabAction::NewTaskOnSelectedDay: {
        const QDate today = m_sources.today ? m_sources.today() : QDate::currentDate();
        // A day already past is replaced by today: with yesterday selected the quick add opens on
        // today, with the day after tomorrow selected it keeps that day.
        const std::optional<QDate> day = m_sources.upcomingSelectedDay ? m_sources.upcomingSelectedDay() : std::nullopt;
        if (m_sources.openQuickAddOn)
            m_sources.openQuickAddOn(day && *day >= today ? *day : today);
        break;
    }
    case FabAction::NewTask:
        if (m_actions.openQuickAdd)
            m_actions.openQuickAdd();
        break;
    }
}

// The selection is cleared even when the tapped item is already open. The return for an unchanged
// route comes before the push, so tapping the same item twice adds no second history entry. The
// comparison is exact, so any other path still leads to the item's own route.
void MobileNavShell::tapItem(MobileNavItem item)
{
    const QString route = mobileNavRoute(item);
    if (m_sources.clearSelection)
        m_sources.clearSelection();
    if (m_path == route)
        return;
    m_history.push(route);
    if (m_actions.navigate)
        m_actions.navigate(route);
}

void MobileNavShell::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window's own filter turns the mouse's back button into the desktop back
    // step; a filter installed later is asked first, so the narrow shell answers it.
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
}

// The filter sits on the whole application, so a hidden shell must take it off or it would go on
// being asked about every event.
void MobileNavShell::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

// Sees the events of every object in the application, hence the narrow tests. isAncestorOf holds
// only within one window, so a press of the back button in a separate dialog is left to that
// dialog. Returning true ends the delivery, and filters installed earlier do not see the event.
bool MobileNavShell::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !isVisible())
        return false;
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::BackButton
        && (widget == this || isAncestorOf(widget))) {
        handleBack(false);
        return true;
    }
    // A key pressed while nothing in the window has focus goes to the window itself
    // and never passes through the shell.
    if (event->type() == QEvent::KeyPress && widget == window() && widget != this
        && (!QApplication::focusWidget() || QApplication::focusWidget() == widget))
        return handleBackKey(*static_cast<QKeyEvent*>(event));
    return false;
}

void MobileNavShell::keyPressEvent(QKeyEvent* event)
{
    // Keys the page left unhandled end up here.
    if (handleBackKey(*event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

// True means the key was recognised as a back request, even if handleBack then finds nowhere to
// go. Escape counts only without modifiers.
bool MobileNavShell::handleBackKey(const QKeyEvent& key)
{
    const bool escape = key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier;
    if (!escape && key.key() != Qt::Key_Back)
        return false;
    // Escape in a text field belongs to the field.
    const QWidget* focus = QApplication::focusWidget();
    // Text inputs carry this attribute. The test applies to Escape alone, so the Back key works
    // from inside a field too.
    if (escape && focus && focus->testAttribute(Qt::WA_InputMethodEnabled))
        return false;
    handleBack(key.key() == Qt::Key_Back);
    return true;
}

// Tries the steps in a fixed order: pop an open task page, go to the previous route in the
// history, go to /today, and finally leave the application. With an empty history on another page,
// the first Back leads to /today and only a second one can leave.
void MobileNavShell::handleBack(bool mayLeaveApplication)
{
    // pop is called without a test of its own, so whoever supplies canPop must supply pop as well.
    if (m_path.startsWith(QStringLiteral("/task/")) && m_sources.canPop && m_sources.canPop()) {
        m_sources.pop();
        return;
    }
    const std::optional<QString> previous = m_history.popPrevious();
    if (!previous) {
        if (m_path == QStringLiteral("/today")) {
            if (mayLeaveApplication && m_actions.leaveApplication)
                m_actions.leaveApplication();
            return;
        }
        if (m_sources.clearSelection)
            m_sources.clearSelection();
        // Reset before navigating, so that the fallback to /today starts with a fresh history.
        m_history.resetTo();
        if (m_actions.navigate)
            m_actions.navigate(QStringLiteral("/today"));
        return;
    }
    if (m_sources.clearSelection)
        m_sources.clearSelection();
    if (m_actions.navigate)
        m_actions.navigate(*previous);
}

namespace {

// Runs `action` on every id, going on past failures; returns done and failed.
template<typename Action>
std::pair<int, int> forEachTask(const QStringList& ids, const char* what, Action action)
{
    // An action that returns false is counted in neither number, and only an exception counts as
    // failed: five ids with one false and one exception give {3, 1}. Exceptions not derived from
    // std::exception are not caught and end the loop.
    int done = 0;
    int failed = 0;
    for (const QString& id : ids) {
        try {
            done += action(id) ? 1 : 0;
        } catch (const std::exception& error) {
            qDebug().noquote() << QString::fromLatin1(what) + " failed for " + id + ": " + QString::fromUtf8(error.what());
            ++failed;
        }
    }
    return {done, failed};
}

} // namespace

void MobileNavShell::bulkComplete()
{
    // A copy of the ids taken before the loop, so changes to the selection while tasks are being
    // completed do not disturb the iteration.
    const QStringList ids = m_sources.selectedTaskIds ? m_sources.selectedTaskIds() : QStringList();
    const auto [done, failed] = forEachTask(ids, "setCompleted", [this](const QString& id) {
        if (m_actions.completeTask)
            m_actions.completeTask(id);
        return true;
    });
    if (m_sources.clearSelection)
        m_sources.clearSelection();
    if (const auto message = bulkOutcomeMessage(BulkAction::Complete, done, failed); message && m_actions.showMessage)
        m_actions.showMessage(*message);
}

// A copy can fail in two ways: by an exception, counted in forEachTask, or by an empty result,
// counted in failedCopies. An exception skips the second counter, so no task is counted twice.
// Four ids with one exception and one empty result report 2 copies and 1 + 1 = 2 failures.
void MobileNavShell::bulkDuplicate()
{
    const QStringList ids = m_sources.selectedTaskIds ? m_sources.selectedTaskIds() : QStringList();
    int failedCopies = 0;
    const auto [copies, failed] = forEachTask(ids, "duplicateTask", [this, &failedCopies](const QString& id) {
        const bool made = m_actions.duplicateTask && !m_actions.duplicateTask(id).isEmpty();
        failedCopies += made ? 0 : 1;
        return made;
    });
    if (m_sources.clearSelection)
        m_sources.clearSelection();
    if (const auto message = bulkOutcomeMessage(BulkAction::Duplicate, copies, failed + failedCopies);
        message && m_actions.showMessage)
        m_actions.showMessage(*message);
}

// The ids are read before the question and used after it, so the tasks deleted are those whose
// number was shown, even if the selection changes while the question is open.
void MobileNavShell::bulkDelete()
{
    const QStringList ids = m_sources.selectedTaskIds ? m_sources.selectedTaskIds() : QStringList();
    if (ids.isEmpty())
        return;
    // The question turns an event loop of its own, in which the window (and this
    // shell) may be rebuilt: nothing of it is touched once it is gone.
    const QPointer<MobileNavShell> self(this);
    // Without a confirm action the answer counts as no, and nothing is deleted.
    const bool yes = m_actions.confirm
        && m_actions.confirm(QStringLiteral("Удалить выбранные задачи?"),
                             QStringLiteral("Будет удалено задач: ") + QString::number(ids.size()) + QLatin1Char('.'),
                             QStringLiteral("Удалить"));
    if (!yes || !self)
        return;
    const auto [done, failed] = forEachTask(ids, "deleteTask", [this](const QString& id) {
        if (m_actions.deleteTask)
            m_actions.deleteTask(id);
        return true;
    });
    if (m_sources.clearSelection)
        m_sources.clearSelection();
    if (const auto message = bulkOutcomeMessage(BulkAction::Delete, done, failed); message && m_actions.showMessage)
        m_actions.showMessage(*message);
}

} // namespace korvane
