#include "features/tasks/presentation/task_detail_dialog.h"

#include "features/tasks/application/task_repository.h"
#include "features/tasks/application/task_repository_provider.h"
#include "features/tasks/domain/sheet_release.h"
#include "features/tasks/presentation/task_detail_panel.h"
#include "features/tasks/presentation/task_detail_screen.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_motion.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/modal_route.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace korvane {

namespace {

constexpr int kGripHeight = 22;
constexpr int kSnapMs = 200;

class SheetGrip : public QWidget
{
public:
    explicit SheetGrip(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(kGripHeight);
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor bar = AppColors::textMuted();
        bar.setAlphaF(0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(bar);
        painter.drawRoundedRect(QRectF((width() - 36) / 2.0, (height() - 4) / 2.0, 36, 4), 2, 2);
    }
};

} // namespace

TaskSheetVisibility& TaskSheetVisibility::instance()
{
    static TaskSheetVisibility visibility;
    return visibility;
}

void TaskSheetVisibility::add(int delta)
{
    m_openCount = std::max(0, m_openCount + delta);
    Q_EMIT openCountChanged(m_openCount);
}

DraggableTaskSheet::DraggableTaskSheet(ProviderScope& scope, const QString& taskId, TaskEditorHooks hooks,
                                       std::function<void()> onClose, std::function<void(const QString&)> onOpenTask,
                                       double initialSize, double maxSize, QWidget* parent)
    : QWidget(parent)
    , m_initial(initialSize)
    , m_max(maxSize)
    , m_size(initialSize)
    , m_onClose(std::move(onClose))
    , m_grip(new SheetGrip(this))
{
    setObjectName(QStringLiteral("draggableTaskSheet"));
    // Children are placed by hand: a layout would hand the sheet its content's height
    // instead of the height the user dragged it to.
    m_screen = new TaskDetailScreen(scope, taskId, std::move(hooks), [this] { requestClose(); }, std::move(onOpenTask), true, this);
    m_grip->installEventFilter(this);
    setSize(initialSize);
}

void DraggableTaskSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setSize(m_size); // the window's height is known only now
}

void DraggableTaskSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_grip->setGeometry(0, 0, width(), kGripHeight);
    m_screen->setGeometry(0, kGripHeight, width(), std::max(0, height() - kGripHeight));
}

double DraggableTaskSheet::availableHeight() const
{
    // Inside the sheet the top-level window is the application's; before that, a guess.
    const QWidget* host = window();
    return host && host != this ? host->height() : 800;
}

QSize DraggableTaskSheet::sizeHint() const
{
    return {390, int(availableHeight() * m_size)};
}

void DraggableTaskSheet::setSize(double size)
{
    m_size = std::clamp(size, 0.0, m_max);
    setFixedHeight(std::max(kGripHeight, int(availableHeight() * m_size)));
    if (m_size <= 0.01 && !m_dismissing) {
        m_dismissing = true;
        requestClose();
    }
}

void DraggableTaskSheet::dragBy(double dy)
{
    if (m_dismissing)
        return;
    setSize(m_size - dy / availableHeight());
}

void DraggableTaskSheet::release(double velocity)
{
    if (m_dismissing)
        return;
    switch (sheetReleaseDecision(m_size, velocity, m_initial, m_max)) {
    case SheetRelease::Close:
        requestClose();
        return;
    case SheetRelease::SnapToInitial:
        animateTo(m_initial);
        return;
    case SheetRelease::SnapToMax:
        animateTo(m_max);
        return;
    }
}

void DraggableTaskSheet::animateTo(double target)
{
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(m_size);
    animation->setEndValue(target);
    animation->setDuration(AppMotion::reduced() ? 1 : kSnapMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { setSize(value.toDouble()); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void DraggableTaskSheet::requestClose()
{
    if (m_reported)
        return;
    m_dismissing = true;
    m_reported = true;
    // Never remove the route in the middle of a layout pass: the next turn of the loop.
    QTimer::singleShot(0, this, [onClose = m_onClose] {
        if (onClose)
            onClose();
    });
}

bool DraggableTaskSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_grip)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_lastY = mouse->globalPosition().y();
        m_lastMs = QDateTime::currentMSecsSinceEpoch();
        m_velocity = 0;
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const double y = mouse->globalPosition().y();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (now > m_lastMs)
            m_velocity = (y - m_lastY) * 1000.0 / double(now - m_lastMs);
        dragBy(y - m_lastY);
        m_lastY = y;
        m_lastMs = now;
        return true;
    }
    case QEvent::MouseButtonRelease:
        release(m_velocity);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

ModalRoute* showTaskDetailSheet(QWidget* context, ProviderScope& scope, const QString& taskId, TaskEditorHooks hooks)
{
    TaskSheetVisibility::instance().add(1);
    AppSheetOptions options;
    options.isScrollControlled = true;
    options.enableDrag = false;
    options.showDragHandle = false;
    options.backgroundColor = AppColorToken::Bg;
    QPointer<QWidget> opener(context);
    ModalRoute* shown = showAppSheet(
        context,
        [&scope, taskId, hooks, opener](ModalRoute& r) -> QWidget* {
            QPointer<ModalRoute> self(&r);
            const auto popSheetRoute = [self] {
                if (self && !self->isClosed())
                    self->close();
            };
            const auto openTask = [popSheetRoute, opener, &scope, hooks](const QString& id) {
                popSheetRoute();
                if (opener)
                    showTaskDetailSheet(opener, scope, id, hooks);
            };
            return new DraggableTaskSheet(scope, taskId, hooks, popSheetRoute, openTask, 0.9, 0.96);
        },
        options);
    QObject::connect(shown, &ModalRoute::finished, shown, [] { TaskSheetVisibility::instance().add(-1); });
    return shown;
}

ModalRoute* showTaskDetailPanel(QWidget* context, ProviderScope& scope, const TaskEntry& shownTask, TaskEditorHooks hooks)
{
    QWidget* window = context->window();
    if (window->width() < 700)
        return showTaskDetailSheet(context, scope, shownTask.id, std::move(hooks));
    // A list's row can lag a turn behind a save just made (the editor closed a moment
    // ago): the editor starts from the stored row, never from an older copy.
    const TaskEntry task = scope.read(taskRepositoryProvider)->findTask(shownTask.id).value_or(shownTask);
    const int width = std::min(TaskDetailPanel::kMaxWidth, window->width() - 48);
    // The tallest the dialog lets its content be: 85 % of the window less its top space.
    const int height = std::min(window->height() - 48, int(window->height() * 0.85) - 12);
    return showModalDialog(
        context,
        [&scope, task, hooks, height, width, window](ModalRoute& route) -> QWidget* {
            QPointer<ModalRoute> self(&route);
            // Made inside the window, so that moving it into the dialog keeps its style.
            auto* panel = new TaskDetailPanel(scope, task, hooks, [self] {
                if (self && !self->isClosed())
                    self->close(true);
            }, window);
            panel->hide();
            QObject::connect(&route, &ModalRoute::finished, panel, &TaskDetailPanel::storeOnDismissal);
            // The two-column form takes all the height the dialog allows.
            panel->setFramed(false);
            panel->setMinimumHeight(height);
            // Its width is known: the columns are placed once, in their final form.
            panel->resize(width, height);
            return panel;
        },
        width);
}

} // namespace korvane
