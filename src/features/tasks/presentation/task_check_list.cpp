/*
 * Shows the subtasks of one task with a count, a progress bar and buttons to add them or spread
 * them over days. The constructor subscribes to the task's stored items, and each change runs
 * rebuild, which refreshes the header and passes the total to the fill. The fill calls back into
 * showRows with the number of rows wanted, and showRows describes them by id so that existing
 * widgets can be kept. Ticks and removals go to the controller and do not touch m_items; the list
 * changes when the live value does.
 */
#include "features/tasks/presentation/task_check_list.h"

#include "features/tasks/application/check_item_controller.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/domain/task_input_limits.h"
#include "features/tasks/presentation/editor_look.h"
#include "features/tasks/presentation/first_screen_fill.h"
#include "shared/widgets/chip.h"
#include "features/tasks/presentation/picker_row.h"
#include "features/tasks/presentation/reschedule_sheet.h"
#include "features/tasks/presentation/spread_by_days_sheet.h"
#include "features/tasks/presentation/subtask_editor_sheet.h"
#include "features/tasks/presentation/task_check_item_row.h"
#include "shared/widgets/app_icon_view.h"
#include "features/tasks/presentation/wrapped_text.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/inline_error.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/wrap_layout.h"
#include "shared/widgets/clear_layout.h"
#include "shared/widgets/user_write.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

class ProgressBar : public QWidget
{
public:
    explicit ProgressBar(QWidget* parent)
        : QWidget(parent)
    {
        // The corner radius of 2 used in painting is half this height, which makes the ends round;
        // change them together.
        setFixedHeight(4);
    }

    // The value is kept as given and clamped to 0…1 only when painted.
    void setValue(double value)
    {
        m_value = value;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::surface());
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
        painter.setBrush(AppColors::accent());
        // Drawn over the full-width track: with 3 of 4 done the value is 0.75, which fills 150 of
        // 200 pixels.
        painter.drawRoundedRect(QRectF(0, 0, width() * std::clamp(m_value, 0.0, 1.0), height()), 2, 2);
    }

private:
    double m_value = 0;
};

// The fill works through two callbacks into this object: one asks showRows for a number of rows,
// the other reads the row widgets that exist.
TaskCheckList::TaskCheckList(ProviderScope& scope, const TaskEntry& task, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_task(task)
    , m_count(new QLabel(this))
    , m_progress(new ProgressBar(this))
    , m_rows(new QWidget(this))
    , m_rowLayout(new QVBoxLayout(m_rows))
    , m_rowWidgets(m_rowLayout)
    , m_fill(new FirstScreenFill(m_rows, kRowSpacing, kLaterRows, [this](int count) { showRows(count); },
                                 [this]() -> const QList<QWidget*>& { return m_rowWidgets.widgets(); }))
{
    setObjectName(QStringLiteral("taskCheckList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new AppIconView(AppIcon::Checklist, 18, AppColorToken::TextSecondary, this));
    header->addWidget(new AppLabel(QStringLiteral("Подзадачи"), AppTextStyles::sectionTitle(), this));
    m_count->setObjectName(QStringLiteral("checkListCount"));
    m_count->setFont(AppTextStyles::caption().font);
    setLabelColour(m_count, AppColors::textMuted());
    header->addWidget(m_count);
    header->addStretch();
    auto* spread = new QPushButton(appQIcon(AppIcon::CalendarRepeat, AppColors::accent(), 16), QStringLiteral("По дням"), this);
    spread->setObjectName(QStringLiteral("checkListSpread"));
    spread->setToolTip(QStringLiteral("Распределить подзадачи по дням"));
    spread->setFlat(true);
    spread->setCursor(Qt::PointingHandCursor);
    spread->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 4px 8px; } QPushButton:hover { background: %2; border-radius: 6px; }")
                              .arg(AppColors::accent().name(), AppColors::surfaceHover().name()));
    connect(spread, &QPushButton::clicked, this, [this] {
        // Counted at the click, not when the button is made, so the sheet gets the number of open
        // subtasks in the latest m_items.
        const auto open = std::count_if(m_items.begin(), m_items.end(), [](const auto& item) { return !item.isCompleted; });
        showSpreadByDaysSheet(this, m_scope, m_task.deadline, int(open), m_task.id);
    });
    m_spread = spread;
    header->addWidget(spread);
    column->addLayout(header);
    column->addWidget(m_progress);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(kRowSpacing);
    column->addWidget(m_rows);
    auto* add = new QPushButton(appQIcon(AppIcon::Plus, AppColors::accent(), 16), QStringLiteral("Добавить подзадачу"), this);
    add->setObjectName(QStringLiteral("checkListAdd"));
    add->setFlat(true);
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 4px; text-align: left; } QPushButton:hover { background: %2; border-radius: 6px; }")
                           .arg(AppColors::accent().name(), AppColors::surfaceHover().name()));
    // No entry plus a task id asks for a new subtask; editing a row passes the reverse, an entry
    // and no task id.
    connect(add, &QPushButton::clicked, this, [this] { showSubtaskEditorSheet(this, m_scope, std::nullopt, m_task.id); });
    m_add = add;
    column->addWidget(add, 0, Qt::AlignLeft);
    const auto live = taskCheckItemsProvider.watch(scope, task.id);
    // The handle is kept as a member because rebuild reads the current value from it on every run.
    m_source = live;
    connect(live.get(), &LiveValueBase::changed, this, &TaskCheckList::rebuild);
    // The signal reports only later changes, so the first state is read by hand. This must stay
    // after m_spread and m_add are set, since rebuild uses both.
    rebuild();
}

// Takes the first `count` items in stored order; `count` must lie between 0 and the size of
// m_items, as first() requires.
void TaskCheckList::showRows(int count)
{
    // Rows of subtasks that stay are updated and moved, never made anew: one of them
    // may hold the focus or sit under the pointer between a press and its release.
    QList<KeyedWidget> rows;
    rows.reserve(count);
    for (const TaskCheckItemEntry& item : m_items.first(count)) {
        // The id is the key that ties a subtask to its widget. The read-only flag is part of the
        // value, so the pair differs even when only the mode changes. Both lambdas hold their own
        // copy of the item and do not depend on m_items, which rebuild replaces.
        rows.append({item.id, QVariant::fromValue(std::pair(item, m_readOnly)),
                     [this, item] {
                         auto* row = new TaskCheckItemRow(item, m_readOnly, m_rows);
                         connect(row, &TaskCheckItemRow::toggleRequested, this, &TaskCheckList::toggle);
                         connect(row, &TaskCheckItemRow::removeRequested, this, &TaskCheckList::remove);
                         // The entry comes from the signal, not from the outer capture: the row
                         // may have been given newer data through setItem since it was made.
                         connect(row, &TaskCheckItemRow::editRequested, this, [this](const TaskCheckItemEntry& item) {
                             showSubtaskEditorSheet(this, m_scope, item, std::nullopt);
                         });
                         return row;
                     },
                     [this, item](QWidget* row) { static_cast<TaskCheckItemRow*>(row)->setItem(item, m_readOnly); }});
    }
    m_rowWidgets.show(rows);
}

// The rows and both buttons depend on the mode, so a real change goes through the full rebuild;
// setting the same mode again costs nothing.
void TaskCheckList::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    rebuild();
}

QString TaskCheckList::countText() const
{
    return m_count->text();
}

int TaskCheckList::rowCount() const
{
    return int(m_items.size());
}

// Asks the fill instead of m_items, because showRows may have been given only the first part of
// the list.
int TaskCheckList::madeRowCount() const
{
    return m_fill->madeCount();
}

// Tests whether rebuild hid the button itself; isVisible would also be false while the window is
// not yet shown.
bool TaskCheckList::offersSpread() const
{
    return !m_spread->isHidden();
}

// After a successful write nothing is redrawn here: the new state arrives through the live value.
void TaskCheckList::toggle(const QString& itemId, bool done)
{
    // A refused tick goes back to what is stored.
    if (!runUserWrite(this, [&] { m_scope.read(checkItemControllerProvider)->toggle(itemId, done); }))
        rebuild();
}

void TaskCheckList::remove(const QString& itemId)
{
    // Both pointers are guarded because the undo may run much later, when the window or this list
    // no longer exists.
    QPointer<QWidget> host = window();
    QPointer<TaskCheckList> self(this);
    // A failed removal ends here, so no undo is offered for a subtask that is still stored.
    if (!runUserWrite(this, [&] { m_scope.read(checkItemControllerProvider)->remove(itemId); }))
        return;
    // The undo may come after the editor closed: it needs the list's scope, so it
    // does nothing once the list is gone.
    AppSnack::undo(host, QStringLiteral("Подзадача удалена"), [self, host, itemId] {
        // The window, not the list, hosts the restore, while the list is needed only for its
        // scope.
        if (self)
            runUserWrite(host, [&] { self->m_scope.read(checkItemControllerProvider)->restore(itemId); });
    });
}

void TaskCheckList::rebuild()
{
    // The cast relies on the constructor having stored the provider's list value in m_source.
    auto* live = static_cast<LiveValue<QList<TaskCheckItemEntry>>*>(m_source.get());
    // Without data the list is treated as empty, which hides the count, the bar and the rows.
    m_items = live->value().hasData() ? live->value().value() : QList<TaskCheckItemEntry>{};
    const int total = int(m_items.size());
    const int done = int(std::count_if(m_items.begin(), m_items.end(), [](const auto& item) { return item.isCompleted; }));
    // Two done out of five reads "2 из 5".
    m_count->setText(total == 0 ? QString() : QStringLiteral("%1 из %2").arg(done).arg(total));
    m_count->setVisible(total > 0);
    m_progress->setVisible(total > 0);
    // The zero case is handled apart because 0.0 / 0 would give the bar a NaN.
    m_progress->setValue(total == 0 ? 0 : double(done) / total);
    // Spreading needs at least two open subtasks: with 5 in all, 3 done leaves 2 and shows the
    // button, 4 done leaves 1 and hides it.
    m_spread->setVisible(!m_readOnly && total - done >= 2);
    m_add->setVisible(!m_readOnly);
    m_rows->setVisible(!m_items.isEmpty());
    // Comes after m_items is replaced, since showRows reads that list and a total from the new
    // data could exceed the old one.
    m_fill->follow(total);
}

} // namespace korvane
