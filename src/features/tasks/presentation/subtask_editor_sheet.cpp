/*
 * Edits one subtask or adds new ones in the same form. The title lives in its line edit, while due
 * date and priority are kept as members that the choosers change and refresh() copies to the
 * chips. Nothing is written before submit(), which checks the title and then updates the given
 * item or adds one under the parent task. An update closes the sheet; an addition empties the form
 * for the next subtask. Errors appear inside the sheet and leave the input as typed.
 */
#include "features/tasks/presentation/subtask_editor_sheet.h"

#include "features/tasks/application/check_item_controller.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/domain/task_input_limits.h"
#include "features/tasks/presentation/editor_look.h"
#include "features/tasks/presentation/picker_row.h"
#include "features/tasks/presentation/reschedule_sheet.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/inline_error.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/wrap_layout.h"

#include <QDebug>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

namespace {

// The subtask editor's content.
class SubtaskEditor : public QWidget
{
public:
    SubtaskEditor(ProviderScope& scope, ModalRoute& route, const std::optional<TaskCheckItemEntry>& item,
                  const std::optional<QString>& parentTaskId)
        : m_scope(scope)
        , m_route(route)
        , m_item(item)
        , m_parentTaskId(parentTaskId)
        , m_title(new QLineEdit(this))
        , m_date(new Chip(AppIcon::Calendar, QString(), this))
        , m_priorityChip(new Chip(AppIcon::Flag, QString(), this))
        , m_error(new InlineError(QString(), this))
    {
        setObjectName(QStringLiteral("subtaskEditor"));
        // Without an item the members keep their defaults: no due date and P4, the same state
        // submit() restores after an addition.
        if (item) {
            m_title->setText(item->title);
            m_due = item->dueDate;
            m_priority = taskPriorityFromValue(item->priority);
        }
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 20);
        column->setSpacing(12);
        column->addWidget(new AppLabel(item ? QStringLiteral("Подзадача") : QStringLiteral("Новая подзадача"),
                                       AppTextStyles::sectionTitle(), this));
        m_title->setObjectName(QStringLiteral("subtaskTitle"));
        m_title->setPlaceholderText(QStringLiteral("Название подзадачи"));
        column->addWidget(m_title);
        auto* chips = new QWidget(this);
        auto* wrap = new WrapLayout(chips, 8);
        wrap->setContentsMargins(0, 0, 0, 0);
        wrap->addWidget(m_date);
        wrap->addWidget(m_priorityChip);
        column->addWidget(chips);
        // The error line takes no room until submit() has something to report.
        m_error->hide();
        column->addWidget(m_error);
        auto* submit = new AppButton(item ? QStringLiteral("Сохранить") : QStringLiteral("Добавить"), AppButtonVariant::Primary, this);
        submit->setObjectName(QStringLiteral("subtaskSubmit"));
        column->addWidget(submit);
        // The button and the Enter key share one path. The local button hides the method's name,
        // so this-> is required.
        connect(submit, &AppButton::clicked, this, [this] { this->submit(); });
        connect(m_title, &QLineEdit::returnPressed, this, [this] { this->submit(); });
        connect(m_date, &Chip::clicked, this, [this] {
            showRescheduleSheet(this, m_scope, {m_due, true, QStringLiteral("Дата подзадачи")},
                                [this](std::optional<RescheduleResult> result) {
                                    // Only a dismissed chooser leaves the date alone. A result
                                    // without a date is a real answer and clears the due date, so
                                    // the two cases must stay apart.
                                    if (!result)
                                        return;
                                    m_due = result->date;
                                    refresh();
                                });
        });
        // Removing the date on the chip changes only the form; the stored subtask keeps its date
        // until submit().
        connect(m_date, &Chip::removeRequested, this, [this] {
            m_due.reset();
            refresh();
        });
        connect(m_priorityChip, &Chip::clicked, this, [this] { pickPriority(); });
        refresh();
        // The zero timer delays the focus until control is back in the event loop, after the sheet
        // has been built and handed over. With the line edit as context, the call is dropped if it
        // is destroyed first.
        QTimer::singleShot(0, m_title, qOverload<>(&QWidget::setFocus));
    }

private:
    void refresh()
    {
        m_date->setText(m_due ? relativeDayLabel(m_due->date(), QDate::currentDate()) : QStringLiteral("Дата"));
        m_date->setSelected(m_due.has_value());
        // The time is passed on each refresh, as none when there is nothing to show, so a time
        // from an earlier date does not linger on the chip.
        m_date->setTime(m_due && showsClockTime(*m_due) ? std::optional<QTime>(m_due->time()) : std::nullopt);
        m_date->setRemovable(m_due.has_value(), QStringLiteral("Очистить дату"));
        // P4 is treated as "no priority": the chip then shows its general caption, is not selected
        // and loses its colour.
        const bool set = m_priority != TaskPriority::P4;
        m_priorityChip->setText(set ? taskPriorityLabel(m_priority) : QStringLiteral("Приоритет"));
        m_priorityChip->setSelected(set);
        m_priorityChip->setIconColour(set ? std::optional<QColor>(priorityColour(m_priority)) : std::nullopt);
    }

    void pickPriority()
    {
        AdaptiveModalOptions options;
        options.maxWidth = 360;
        ModalRoute* route = showAdaptiveModal(
            this,
            [](ModalRoute& r) {
                auto* body = new QWidget;
                auto* column = new QVBoxLayout(body);
                column->setContentsMargins(12, 12, 12, 12);
                for (const TaskPriority priority : {TaskPriority::P1, TaskPriority::P2, TaskPriority::P3, TaskPriority::P4}) {
                    auto* row = new PickerRow(AppIcon::Flag, taskPriorityLabel(priority), body);
                    row->setIconColour(priorityColour(priority));
                    column->addWidget(row);
                    // The row closes the route with the stored number of the priority, not the
                    // enum, and the handler below turns it back. P4 is offered too, which is how a
                    // priority is taken off again.
                    QObject::connect(row, &PickerRow::clicked, body, [&r, priority] { r.close(taskPriorityValue(priority)); });
                }
                return body;
            },
            options);
        route->onFinished(this, [this](const QVariant& result) {
            // An invalid variant means the list was closed without a choice, so the priority
            // stays. Without this test toInt() would give 0 and be read as a priority.
            if (!result.isValid())
                return;
            m_priority = taskPriorityFromValue(result.toInt());
            refresh();
        });
    }

    void submit()
    {
        const QString title = m_title->text().trimmed();
        // A title of spaces only is blank after trimming; it is neither saved nor reported, and
        // the form stays as it is.
        if (title.isEmpty())
            return;
        if (const auto message = subtaskTitleLimitMessage(title)) {
            m_error->setMessage(*message);
            m_error->show();
            return;
        }
        // Clears the message of an earlier attempt, so it does not stand beside a save that now
        // succeeds.
        m_error->hide();
        // The editor may be gone by the time a controller call returns or throws. After each call
        // the pointer is tested before a member or the route is touched, in the error handlers as
        // well; new code after a write needs the same test.
        QPointer<SubtaskEditor> self(this);
        try {
            auto controller = m_scope.read(checkItemControllerProvider);
            if (m_item) {
                // The current due date is handed over even when it is empty, so that a date
                // cleared in the form is part of the update.
                controller->update(m_item->id, title, taskPriorityValue(m_priority), Value<QDateTime>(m_due));
                if (self)
                    m_route.close(true);
                return;
            }
            // Adding needs a parent task; with neither item nor parent there is nothing to write
            // to, and the form just stays open.
            if (!m_parentTaskId)
                return;
            controller->addItem(*m_parentTaskId, title, taskPriorityValue(m_priority), m_due);
            if (!self)
                return;
            // The sheet stays open after an addition, reset and with the cursor back in the title,
            // so several subtasks can be entered in a row.
            m_title->clear();
            m_due.reset();
            m_priority = TaskPriority::P4;
            refresh();
            m_title->setFocus();
        } catch (const UserFacingError& error) {
            // This kind of error carries text meant for the user and is shown as it is. The
            // handler below logs the technical detail and shows a general text instead.
            if (self) {
                m_error->setMessage(error.message());
                m_error->show();
            }
        } catch (const std::exception& error) {
            qWarning() << "subtask save failed:" << error.what();
            if (self) {
                m_error->setMessage(saveFailedText());
                m_error->show();
            }
        }
    }

    ProviderScope& m_scope;
    ModalRoute& m_route;
    // A copy taken when the sheet opened; it decides between update and addition and supplies the
    // id, while the edited values live in the fields below.
    std::optional<TaskCheckItemEntry> m_item;
    std::optional<QString> m_parentTaskId;
    QLineEdit* m_title;
    Chip* m_date;
    Chip* m_priorityChip;
    InlineError* m_error;
    std::optional<QDateTime> m_due;
    TaskPriority m_priority = TaskPriority::P4;
};

} // namespace

// With an item the sheet edits it and the parent id is not used; without one the parent id says
// where new subtasks go. Both are copied into the builder, but the scope is captured by reference
// and must outlive the sheet.
void showSubtaskEditorSheet(QWidget* context, ProviderScope& scope, const std::optional<TaskCheckItemEntry>& item,
                            const std::optional<QString>& parentTaskId)
{
    AdaptiveModalOptions options;
    options.isScrollControlled = true;
    options.maxWidth = 460;
    showAdaptiveModal(
        context, [&scope, item, parentTaskId](ModalRoute& route) { return new SubtaskEditor(scope, route, item, parentTaskId); },
        options);
}

} // namespace korvane
