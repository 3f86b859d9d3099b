/*
 * Builds a popup at the clicked point and wires its controls to the task it was opened for. Day
 * and priority buttons go through one helper that gives TaskActions a message host writing into
 * the menu, and closes the menu only when the write returns true. Command rows go through a second
 * helper that closes the menu first and then acts with actions made for the view. The handlers
 * hold their own copies of the task and a guarded pointer to the view, since they run after the
 * building function has returned.
 */
#include "features/tasks/presentation/task_context_menu.h"

#include "features/tasks/application/task_action_host.h"
#include "features/tasks/application/task_actions.h"
#include "features/tasks/domain/date_presets.h"
#include "features/tasks/presentation/task_action_row.h"
#include "features/tasks/presentation/task_assignee_row.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/local_date_time.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace korvane {

namespace {

// A Qt popup closes itself on a press outside it, and closing also deletes it, so code that may
// run later has to hold it through a guarded pointer. The background is translucent because the
// fill is a rounded rectangle: without that the four corners outside the curve would be painted
// too.
class ContextMenuPopup : public QFrame
{
public:
    explicit ContextMenuPopup(QWidget* parent)
        : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    {
        setObjectName(QStringLiteral("taskContextMenu"));
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColors::borderMuted(), 1));
        painter.setBrush(AppColors::bgElevated());
        // The half-pixel inset keeps the 1 px outline inside the widget. At a width of 232 the
        // path runs from 0.5 to 231.5, so the pen covers 0 to 232 and no edge is cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

// The quick buttons' writes report into the menu itself: a failure's reason shows
// under the commands while the menu stays open for another try.
class MenuMessageHost : public TaskActionHost
{
public:
    MenuMessageHost(QWidget* menu, QLabel* error)
        : m_menu(menu)
        , m_error(error)
    {
    }

    // Closing hides the menu before its deferred deletion, so a closed menu already counts as
    // unmounted while the object still exists.
    bool isMounted() const override { return m_menu && m_menu->isVisible(); }
    void showMessage(const QString& text) override
    {
        if (!m_error || !m_menu)
            return;
        m_error->setText(text);
        m_error->show();
        // The error label is hidden until the first message and takes no room in the layout, so
        // the popup has to grow here or the text would squeeze the rows.
        m_menu->adjustSize();
    }
    // The menu has no undo button: the callback is dropped and just the text is shown.
    void showUndo(const QString& text, std::function<void()>) override { showMessage(text); }
    void copyText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
    std::function<void(const QString&)> lateMessageSink() override { return {}; }

private:
    // TaskActions shares ownership of this host, so neither pointer may assume that the menu is
    // still there.
    QPointer<QWidget> m_menu;
    QPointer<QLabel> m_error;
};

QFrame* divider(QWidget* parent)
{
    auto* holder = new QFrame(parent);
    // The height is the sum of its parts: 7 above, the 1 px line and 8 below make 16.
    holder->setFixedHeight(16);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 7, 0, 8);
    auto* line = new QFrame(holder);
    line->setFixedHeight(1);
    // The ARGB form keeps the colour's alpha, which the plain name would drop.
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::borderMuted().name(QColor::HexArgb)));
    layout->addWidget(line);
    return holder;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(AppTextStyles::caption().font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppColors::textMuted().name()));
    return label;
}

} // namespace

QWidget* showTaskContextMenu(QWidget* view, const QPoint& globalPos, std::shared_ptr<TaskViewEnvironment> environment,
                             const TaskEntry& task)
{
    auto* menu = new ContextMenuPopup(view);
    QPointer<QWidget> viewGuard(view);
    auto* layout = new QVBoxLayout(menu);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);

    // Created before the buttons because their write helper captures it, but added to the layout
    // last, so it stands below the commands.
    auto* error = new QLabel(menu);
    error->setObjectName(QStringLiteral("taskContextMenuError"));
    error->setWordWrap(true);
    error->setFont(AppTextStyles::caption().font);
    error->setStyleSheet(QStringLiteral("color: %1; background: transparent; padding: 4px 12px;").arg(AppColors::danger().name()));
    error->hide();

    // A quick write closes the menu only when it succeeded; otherwise the reason shows here.
    auto quickWrite = [menu, error, environment, viewGuard](std::function<bool(TaskActions&)> write) {
        if (!viewGuard)
            return;
        TaskActions actions(std::make_shared<MenuMessageHost>(menu, error), environment->controller(),
                            environment->selection(), environment->webAppBaseUrl);
        // Deletion on close is deferred to the event loop, so the button whose click is being
        // handled outlives this call.
        if (write(actions))
            menu->close();
    };

    // Read once, so that the four dated buttons count from the same day.
    const QDate today = QDate::currentDate();
    auto* dateRow = new QWidget(menu);
    dateRow->setObjectName(QStringLiteral("dateRow"));
    auto* dateLayout = new QVBoxLayout(dateRow);
    dateLayout->setContentsMargins(12, 6, 12, 6);
    dateLayout->setSpacing(6);
    dateLayout->addWidget(caption(QStringLiteral("Срок"), dateRow));
    auto* dateButtons = new QHBoxLayout;
    dateButtons->setSpacing(6);
    struct QuickDate
    {
        QString label;
        TaskGlyph glyph;
        QColor color;
        // Empty means no due date; the click handler passes that on as an empty value instead of a
        // date.
        std::optional<QDate> day;
    };
    const QList<QuickDate> dates{
        {QStringLiteral("Сегодня"), TaskGlyph::Today, AppColors::success(), today},
        {QStringLiteral("Завтра"), TaskGlyph::Sun, AppColors::warning(), presetTomorrow(today)},
        {QStringLiteral("Выходные"), TaskGlyph::Weekend, AppColors::info(), presetWeekend(today)},
        {QStringLiteral("Через неделю"), TaskGlyph::FastForward, QColor(0xA9, 0x78, 0xFF), presetInAWeek(today)},
        {QStringLiteral("Без срока"), TaskGlyph::Block, AppColors::textMuted(), std::nullopt},
    };
    for (const QuickDate& quick : dates) {
        auto* button = new TaskSquareButton(dateRow);
        button->setGlyph(quick.glyph, quick.color);
        button->setToolTip(quick.label);
        button->setAccessibleName(quick.label);
        button->setObjectName(QStringLiteral("date:") + quick.label);
        // The entry and the task are copied because the loop variable and the caller's reference
        // are gone by the time of a click. With the menu as context, the connection ends together
        // with it.
        QObject::connect(button, &QAbstractButton::clicked, menu, [quickWrite, quick, task] {
            // A chosen day becomes local midnight at its start.
            const std::optional<QDateTime> due = quick.day ? std::optional<QDateTime>(localDateTime(*quick.day, QTime(0, 0)))
                                                           : std::nullopt;
            quickWrite([task, due](TaskActions& actions) { return actions.setDueDate(task, due); });
        });
        dateButtons->addWidget(button);
    }
    dateButtons->addStretch();
    dateLayout->addLayout(dateButtons);
    layout->addWidget(dateRow);
    layout->addWidget(divider(menu));

    auto* priorityRow = new QWidget(menu);
    auto* priorityLayout = new QVBoxLayout(priorityRow);
    priorityLayout->setContentsMargins(12, 6, 12, 6);
    priorityLayout->setSpacing(6);
    priorityLayout->addWidget(caption(QStringLiteral("Приоритет"), priorityRow));
    auto* priorityButtons = new QHBoxLayout;
    priorityButtons->setSpacing(6);
    for (int value = 1; value <= 4; ++value) {
        auto* button = new TaskSquareButton(priorityRow);
        // The second argument marks the dot of the priority the task had when the menu was opened.
        button->setPriorityDot(value, task.priority == value);
        button->setToolTip(QStringLiteral("P") + QString::number(value));
        button->setObjectName(QStringLiteral("priority:") + QString::number(value));
        QObject::connect(button, &QAbstractButton::clicked, menu, [quickWrite, value, task] {
            quickWrite([task, value](TaskActions& actions) { return actions.setPriority(task, value); });
        });
        priorityButtons->addWidget(button);
    }
    priorityButtons->addStretch();
    priorityLayout->addLayout(priorityButtons);
    layout->addWidget(priorityRow);
    layout->addWidget(divider(menu));

    // Commands close the menu and act for the row's view, not the menu.
    auto command = [menu, layout, viewGuard, environment](TaskGlyph glyph, const QString& label, std::optional<QColor> color,
                                                          std::function<void(TaskActions&)> run) {
        auto* row = new TaskActionRow(glyph, label, menu);
        row->setIconSize(17);
        row->setObjectName(QStringLiteral("command:") + label);
        if (color) {
            row->setIconColor(*color);
            row->setLabelColor(*color);
        }
        QObject::connect(row, &QAbstractButton::clicked, menu, [menu, viewGuard, environment, run] {
            // The row and this handler survive the close, since the menu is deleted later from the
            // event loop. The view may have gone while the menu was open, hence the check before
            // asking for its actions.
            menu->close();
            if (!viewGuard)
                return;
            TaskActions actions = environment->actionsFor(viewGuard);
            run(actions);
        });
        layout->addWidget(row);
    };
    // Assigning needs a project, and the picker dereferences the scope, so the row is left out
    // when either is missing.
    if (task.projectId && environment->scope) {
        command(TaskGlyph::PersonAdd, QStringLiteral("Назначить ответственного"), std::nullopt,
                [viewGuard, environment, task](TaskActions&) {
                    if (viewGuard)
                        showAssigneePicker(viewGuard, *environment->scope, task);
                });
    }
    command(TaskGlyph::Copy, QStringLiteral("Дублировать"), std::nullopt, [task](TaskActions& a) { a.duplicateWithToast(task); });
    command(TaskGlyph::Link, QStringLiteral("Скопировать ссылку"), std::nullopt, [task](TaskActions& a) { a.copyTaskLink(task); });
    command(TaskGlyph::Archive, QStringLiteral("Архивировать"), std::nullopt, [task](TaskActions& a) { a.archiveWithUndo(task); });
    layout->addWidget(divider(menu));
    command(TaskGlyph::Delete, QStringLiteral("Удалить"), AppColors::danger(), [task](TaskActions& a) { a.deleteWithToast(task); });
    layout->addWidget(error);

    menu->setMinimumWidth(232);
    // The size must be final before the position is limited, because the limits subtract it.
    menu->adjustSize();
    QPoint position = globalPos;
    if (const QScreen* screen = view->screen()) {
        const QRect available = screen->availableGeometry();
        // Shifts the menu left when it would pass the right edge. On a screen area 1920 wide
        // starting at 0, right() is 1919, so a 232 wide menu opened at x 1800 moves to 1687. The
        // next line does the same for the bottom edge.
        position.setX(std::min(position.x(), available.right() - menu->width()));
        position.setY(std::min(position.y(), available.bottom() - menu->height()));
    }
    menu->move(position);
    menu->show();
    return menu;
}

} // namespace korvane
