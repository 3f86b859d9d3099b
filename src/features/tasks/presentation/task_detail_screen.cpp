/*
 * Shows one task by id and keeps a single child widget in step with its stored row. follow() picks
 * the child: it runs at construction, whenever the live source reports a change, and when a resize
 * crosses kMobileBelow. The first row opens an editing session that later views share, so
 * switching between mobile and desktop keeps the edits. A row that vanishes leads either to a view
 * with the text left unsaved or to a deferred close. Leaving from outside goes through
 * allowLeaving(), while close() tells the owner at most once.
 */
#include "features/tasks/presentation/task_detail_screen.h"

#include "database/live_query.h"
#include "features/navigation/application/app_router.h"
#include "features/navigation/domain/route_table.h"
#include "features/navigation/presentation/shell_actions.h"
#include "features/navigation/presentation/shell_actions_provider.h"
#include "features/tasks/application/task_edit_session.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/presentation/mobile_task_detail.h"
#include "features/tasks/presentation/open_task_edit_session.h"
#include "features/tasks/presentation/task_detail_panel.h"
#include "features/tasks/presentation/unsaved_text_box.h"
#include "features/shell/application/window_providers.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/error_state.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

TaskDetailScreen::TaskDetailScreen(ProviderScope& scope, const QString& taskId, TaskEditorHooks hooks,
                                   std::function<void()> onClose, std::function<void(const QString&)> onOpenTask,
                                   bool inSheet, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_taskId(taskId)
    , m_hooks(std::move(hooks))
    , m_onClose(std::move(onClose))
    , m_onOpenTask(std::move(onOpenTask))
    , m_inSheet(inSheet)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("taskDetailScreen"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // An empty id leaves m_source null, which follow() treats as a missing task. Otherwise
    // m_source holds a share of the live value, and the direct follow() below gives the first view
    // without waiting for a change signal.
    if (!taskId.isEmpty()) {
        const auto live = taskByIdProvider.watch(scope, taskId);
        m_source = live;
        connect(live.get(), &LiveValueBase::changed, this, &TaskDetailScreen::follow);
    }
    follow();
}

TaskDetailPanel* TaskDetailScreen::panel() const
{
    // The desktop panel sits inside a centring holder, so it is searched for below m_child, while
    // the mobile view is m_child itself and a cast finds it. Both give null while another view is
    // shown.
    return m_child ? m_child->findChild<TaskDetailPanel*>() : nullptr;
}

MobileTaskDetail* TaskDetailScreen::mobileDetail() const
{
    return qobject_cast<MobileTaskDetail*>(m_child);
}

bool TaskDetailScreen::showsMissingTask() const
{
    // The object name doubles as the state of the screen: follow() asks it before building the
    // same message again, so the name set there and the one tested here must stay equal.
    return m_child && m_child->objectName() == QLatin1String("missingTask");
}

bool TaskDetailScreen::showsGoneTask() const
{
    return m_child && m_child->objectName() == QLatin1String("goneTask");
}

bool TaskDetailScreen::allowLeaving()
{
    if (!m_session || m_closed)
        return true;
    // A title may so far exist only in the mobile field, so it has to reach the session before
    // leave() decides whether all is stored.
    if (MobileTaskDetail* mobile = mobileDetail())
        mobile->handOverTypedTitle();
    if (m_session->leave())
        return true;
    AppSnack::show(this, m_session->saveError().value_or(TaskEditSession::kGenericSaveError));
    return false;
}

// What was typed into a task deleted meanwhile, to copy before closing.
QWidget* TaskDetailScreen::goneTaskView()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("goneTask"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 24);
    auto* unsaved = new UnsavedTextBox(QStringLiteral("goneTask"), TaskEditSession::kTaskGoneError, m_session->unsavedText(), box);
    column->addWidget(unsaved);
    connect(unsaved, &UnsavedTextBox::copied, this, [this] { m_session->letUnsavedTextGo(); });
    connect(unsaved, &UnsavedTextBox::closeRequested, this, &TaskDetailScreen::close);
    return box;
}

void TaskDetailScreen::close()
{
    if (m_closed)
        return;
    // Set before the callback runs, so a callback that leads back here or into allowLeaving()
    // passes straight through. m_onClose takes precedence, and hooks.back is the fallback for a
    // screen made without one.
    m_closed = true;
    if (m_onClose)
        m_onClose();
    else if (m_hooks.back)
        m_hooks.back();
}

void TaskDetailScreen::showChild(QWidget* child)
{
    if (m_child) {
        m_layout->removeWidget(m_child);
        // Deferred deletion lets a child whose own handler led here finish first. It is hidden and
        // out of the layout meanwhile, and m_child already points to its successor.
        m_child->deleteLater();
        m_child->hide();
    }
    m_child = child;
    m_layout->addWidget(child);
}

void TaskDetailScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // m_mobile is empty until a task view has been chosen, so earlier resizes do nothing. After
    // that only a change of side rebuilds: 899 to 900 switches to desktop, 1000 to 950 changes
    // nothing.
    if (m_mobile && *m_mobile != (width() < kMobileBelow)) {
        m_mobile.reset();
        follow();
    }
}

void TaskDetailScreen::follow()
{
    // m_source is stored without its type, so this cast must name exactly the value type that
    // taskByIdProvider gives; a change there has to be repeated here by hand.
    auto* live = static_cast<LiveValue<std::optional<TaskEntry>>*>(m_source.get());
    const auto missing = [this] {
        auto* box = new QWidget(this);
        box->setObjectName(QStringLiteral("missingTask"));
        auto* column = new QVBoxLayout(box);
        column->addStretch();
        auto* text = new AppLabel(QStringLiteral("Задача не найдена"), AppTextStyles::body().withColor(AppColorToken::TextMuted), box);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        auto* close = new AppButton(QStringLiteral("Закрыть"), AppButtonVariant::Ghost, box);
        close->setObjectName(QStringLiteral("missingTaskClose"));
        column->addWidget(close, 0, Qt::AlignHCenter);
        column->addStretch();
        connect(close, &AppButton::clicked, this, &TaskDetailScreen::close);
        return box;
    };
    if (!live) {
        if (!showsMissingTask())
            showChild(missing());
        return;
    }
    if (live->value().hasError()) {
        showChild(new ErrorState(QStringLiteral("Не удалось загрузить данные. Попробуйте позже."), this));
        return;
    }
    // While the source has no value yet, whatever is on screen stays.
    if (!live->value().hasData())
        return;
    const std::optional<TaskEntry>& row = live->value().value();
    // An absent row has three outcomes: a task shown before with unsaved text gets the copy view,
    // one shown before without such text closes the screen, and one never shown gets the "not
    // found" message.
    if (!row) {
        if (m_session)
            m_session->markTaskGone();
        if (m_shownTask && m_session && !m_session->unsavedText().isEmpty()) {
            // Deleted while being edited: the person is told, and what they typed stays to copy.
            m_mobile.reset();
            if (!showsGoneTask())
                showChild(goneTaskView());
            return;
        }
        if (m_shownTask) {
            if (!m_closeScheduled) {
                m_closeScheduled = true;
                // The zero timer moves the close out of the signal or constructor that is running
                // now. The flag keeps it to one timer if more empty results arrive, and a blank
                // child takes the editor's place for the wait.
                QTimer::singleShot(0, this, &TaskDetailScreen::close);
            }
            showChild(new QWidget(this));
            return;
        }
        if (!showsMissingTask())
            showChild(missing());
        return;
    }
    m_shownTask = true;
    // One editing core for the screen's life: the view built after crossing 900 px
    // shows the same working copy, pending edits and message as the one before.
    if (!m_session)
        m_session = openTaskEditSession(m_scope, *row);
    // Before the screen has a width of its own, the window's width decides; a later resize
    // corrects the choice if needed.
    const bool mobile = width() > 0 ? width() < kMobileBelow : (window() && window()->width() < kMobileBelow);
    // An empty optional equals neither true nor false, so the first row, or the first after a
    // reset, always builds a view.
    if (m_mobile == mobile)
        return; // the core follows the stored row itself
    // The view that goes hands over what is typed only in it before the next one is
    // built from the core, so the new one shows it and its next edit keeps it.
    if (MobileTaskDetail* previous = mobileDetail())
        previous->handOverTypedTitle();
    m_mobile = mobile;
    const auto closeScreen = [this] { close(); };
    if (mobile) {
        showChild(new MobileTaskDetail(m_scope, m_session, m_hooks, closeScreen, m_onOpenTask, m_inSheet, this));
        return;
    }
    auto* holder = new QWidget(this);
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 16, 16, 16);
    centre->addStretch();
    auto* desktop = new TaskDetailPanel(m_scope, m_session, m_hooks, closeScreen, holder);
    desktop->setMaximumWidth(TaskDetailPanel::kMaxWidth);
    desktop->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The panel takes the width up to its maximum and the stretches share the rest: of 1400, the
    // margins leave 1368, the panel gets 980 and about 194 stays free on each side.
    centre->addWidget(desktop, 100);
    centre->addStretch();
    showChild(holder);
}

QWidget* createTaskDetailScreen(ProviderScope& scope, const RouteMatch& match)
{
    AppRouter& router = *scope.read(appRouterProvider);
    TaskEditorHooks hooks;
    hooks.navigate = [&router](const QString& location) { router.go(location); };
    // No onClose is passed to the screen below, so its close() ends up here. With nothing to pop,
    // as when the page is the first one, it goes to "/today". The hooks hold the router by
    // reference, so it must outlive the screen.
    hooks.back = [&router] {
        if (router.canPop())
            router.pop();
        else
            router.go(QStringLiteral("/today"));
    };
    hooks.webAppBaseUrl = scope.read(shellActionsProvider)->webAppBaseUrl;
    auto* screen = new TaskDetailScreen(scope, match.param(QStringLiteral("id")), std::move(hooks));
    // Leaving the page by navigation passes the editor's guarded way out.
    router.setLeaveGuard(screen, [screen] { return screen->allowLeaving(); });
    return screen;
}

} // namespace korvane
