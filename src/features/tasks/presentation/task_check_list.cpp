#include "features/tasks/presentation/task_check_list.h"

#include "features/tasks/application/check_item_controller.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/domain/task_input_limits.h"
#include "features/tasks/presentation/editor_look.h"
#include "shared/widgets/chip.h"
#include "features/tasks/presentation/picker_row.h"
#include "features/tasks/presentation/reschedule_sheet.h"
#include "features/tasks/presentation/round_check_box.h"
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
        setFixedHeight(4);
    }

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
        painter.drawRoundedRect(QRectF(0, 0, width() * std::clamp(m_value, 0.0, 1.0), height()), 2, 2);
    }

private:
    double m_value = 0;
};

namespace {

// A label that reports clicks, for the tappable title of a row.
class ClickArea : public QWidget
{
public:
    using QWidget::QWidget;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (onClick && event->button() == Qt::LeftButton)
            onClick();
    }
};

QColor dueColour(const QDateTime& due, bool done)
{
    const QDate today = QDate::currentDate();
    if (due.date() < today && !done)
        return AppColors::warning();
    if (due.date() == today)
        return AppColors::success();
    return AppColors::textMuted();
}

QWidget* dueLine(const QDateTime& due, bool done, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 2, 0, 0);
    row->setSpacing(4);
    const QColor colour = dueColour(due, done);
    row->addWidget(new AppIconView(AppIcon::Calendar, 13, colour, line));
    QString text = relativeDayLabel(due.date(), QDate::currentDate(), true);
    if (showsClockTime(due))
        text += QStringLiteral(" · ") + due.time().toString(QStringLiteral("HH:mm"));
    auto* label = new QLabel(text, line);
    label->setFont(AppTextStyles::caption().font);
    setLabelColour(label, colour);
    row->addWidget(label);
    row->addStretch();
    return line;
}

} // namespace

TaskCheckList::TaskCheckList(ProviderScope& scope, const TaskEntry& task, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_task(task)
    , m_count(new QLabel(this))
    , m_progress(new ProgressBar(this))
    , m_rows(new QWidget(this))
    , m_rowLayout(new QVBoxLayout(m_rows))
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
        const auto open = std::count_if(m_items.begin(), m_items.end(), [](const auto& item) { return !item.isCompleted; });
        showSpreadByDaysSheet(this, m_scope, m_task.deadline, int(open), m_task.id);
    });
    m_spread = spread;
    header->addWidget(spread);
    column->addLayout(header);
    column->addWidget(m_progress);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(2);
    column->addWidget(m_rows);
    auto* add = new QPushButton(appQIcon(AppIcon::Plus, AppColors::accent(), 16), QStringLiteral("Добавить подзадачу"), this);
    add->setObjectName(QStringLiteral("checkListAdd"));
    add->setFlat(true);
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 4px; text-align: left; } QPushButton:hover { background: %2; border-radius: 6px; }")
                           .arg(AppColors::accent().name(), AppColors::surfaceHover().name()));
    connect(add, &QPushButton::clicked, this, [this] { showSubtaskEditorSheet(this, m_scope, std::nullopt, m_task.id); });
    m_add = add;
    column->addWidget(add, 0, Qt::AlignLeft);
    const auto live = taskCheckItemsProvider.watch(scope, task.id);
    m_source = live;
    connect(live.get(), &LiveValueBase::changed, this, &TaskCheckList::rebuild);
    rebuild();
}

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

bool TaskCheckList::offersSpread() const
{
    return !m_spread->isHidden();
}

void TaskCheckList::toggle(const QString& itemId, bool done)
{
    // A refused tick goes back to what is stored.
    if (!runUserWrite(this, [&] { m_scope.read(checkItemControllerProvider)->toggle(itemId, done); }))
        rebuild();
}

void TaskCheckList::remove(const QString& itemId)
{
    QPointer<QWidget> host = window();
    QPointer<TaskCheckList> self(this);
    if (!runUserWrite(this, [&] { m_scope.read(checkItemControllerProvider)->remove(itemId); }))
        return;
    // The undo may come after the editor closed: it needs the list's scope, so it
    // does nothing once the list is gone.
    AppSnack::undo(host, QStringLiteral("Подзадача удалена"), [self, host, itemId] {
        if (self)
            runUserWrite(host, [&] { self->m_scope.read(checkItemControllerProvider)->restore(itemId); });
    });
}

void TaskCheckList::rebuild()
{
    auto* live = static_cast<LiveValue<QList<TaskCheckItemEntry>>*>(m_source.get());
    m_items = live->value().hasData() ? live->value().value() : QList<TaskCheckItemEntry>{};
    const int total = int(m_items.size());
    const int done = int(std::count_if(m_items.begin(), m_items.end(), [](const auto& item) { return item.isCompleted; }));
    m_count->setText(total == 0 ? QString() : QStringLiteral("%1 из %2").arg(done).arg(total));
    m_count->setVisible(total > 0);
    m_progress->setVisible(total > 0);
    m_progress->setValue(total == 0 ? 0 : double(done) / total);
    m_spread->setVisible(!m_readOnly && total - done >= 2);
    m_add->setVisible(!m_readOnly);
    clearLayout(m_rowLayout);
    for (const TaskCheckItemEntry& item : std::as_const(m_items)) {
        auto* row = new QWidget(m_rows);
        row->setObjectName(QStringLiteral("checkItem:") + item.id);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        line->setSpacing(6);
        auto* tick = new RoundCheckBox(18, row);
        tick->setChecked(item.isCompleted);
        tick->setAccessibleName(QStringLiteral("Отметить подзадачу"));
        tick->setPriority(int(item.priority));
        tick->setEnabled(!m_readOnly);
        const QString id = item.id;
        const bool wasDone = item.isCompleted;
        connect(tick, &RoundCheckBox::clicked, this, [this, id, wasDone] { toggle(id, !wasDone); });
        line->addWidget(tick, 0, Qt::AlignTop);
        auto* body = new ClickArea(row);
        auto* text = new QVBoxLayout(body);
        text->setContentsMargins(0, 4, 0, 0);
        text->setSpacing(0);
        QFont font = AppTextStyles::body().font;
        font.setStrikeOut(item.isCompleted);
        auto* title = new WrappedText(item.title, font, item.isCompleted ? AppColors::textMuted() : AppColors::textPrimary(), body);
        text->addWidget(title);
        if (item.dueDate)
            text->addWidget(dueLine(*item.dueDate, item.isCompleted, body));
        if (!m_readOnly) {
            body->setCursor(Qt::PointingHandCursor);
            const TaskCheckItemEntry copy = item;
            body->onClick = [this, copy] { showSubtaskEditorSheet(this, m_scope, copy, std::nullopt); };
        }
        line->addWidget(body, 1);
        if (!m_readOnly) {
            auto* remove = editorRowButton(AppIcon::Close, 16, QStringLiteral("Удалить подзадачу"), 28, row);
            remove->setObjectName(QStringLiteral("checkItemDelete"));
            connect(remove, &QAbstractButton::clicked, this, [this, id] { this->remove(id); });
            line->addWidget(remove, 0, Qt::AlignTop);
        }
        m_rowLayout->addWidget(row);
    }
    m_rows->setVisible(!m_items.isEmpty());
}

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
        m_error->hide();
        column->addWidget(m_error);
        auto* submit = new AppButton(item ? QStringLiteral("Сохранить") : QStringLiteral("Добавить"), AppButtonVariant::Primary, this);
        submit->setObjectName(QStringLiteral("subtaskSubmit"));
        column->addWidget(submit);
        connect(submit, &AppButton::clicked, this, [this] { this->submit(); });
        connect(m_title, &QLineEdit::returnPressed, this, [this] { this->submit(); });
        connect(m_date, &Chip::clicked, this, [this] {
            showRescheduleSheet(this, m_scope, {m_due, true, QStringLiteral("Дата подзадачи")},
                                [this](std::optional<RescheduleResult> result) {
                                    if (!result)
                                        return;
                                    m_due = result->date;
                                    refresh();
                                });
        });
        connect(m_date, &Chip::removeRequested, this, [this] {
            m_due.reset();
            refresh();
        });
        connect(m_priorityChip, &Chip::clicked, this, [this] { pickPriority(); });
        refresh();
        QTimer::singleShot(0, m_title, qOverload<>(&QWidget::setFocus));
    }

private:
    void refresh()
    {
        m_date->setText(m_due ? relativeDayLabel(m_due->date(), QDate::currentDate()) : QStringLiteral("Дата"));
        m_date->setSelected(m_due.has_value());
        m_date->setTime(m_due && showsClockTime(*m_due) ? std::optional<QTime>(m_due->time()) : std::nullopt);
        m_date->setRemovable(m_due.has_value(), QStringLiteral("Очистить дату"));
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
                    QObject::connect(row, &PickerRow::clicked, body, [&r, priority] { r.close(taskPriorityValue(priority)); });
                }
                return body;
            },
            options);
        route->onFinished(this, [this](const QVariant& result) {
            if (!result.isValid())
                return;
            m_priority = taskPriorityFromValue(result.toInt());
            refresh();
        });
    }

    void submit()
    {
        const QString title = m_title->text().trimmed();
        if (title.isEmpty())
            return;
        if (const auto message = subtaskTitleLimitMessage(title)) {
            m_error->setMessage(*message);
            m_error->show();
            return;
        }
        m_error->hide();
        QPointer<SubtaskEditor> self(this);
        try {
            auto controller = m_scope.read(checkItemControllerProvider);
            if (m_item) {
                controller->update(m_item->id, title, taskPriorityValue(m_priority), Value<QDateTime>(m_due));
                if (self)
                    m_route.close(true);
                return;
            }
            if (!m_parentTaskId)
                return;
            controller->addItem(*m_parentTaskId, title, taskPriorityValue(m_priority), m_due);
            if (!self)
                return;
            m_title->clear();
            m_due.reset();
            m_priority = TaskPriority::P4;
            refresh();
            m_title->setFocus();
        } catch (const UserFacingError& error) {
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
    std::optional<TaskCheckItemEntry> m_item;
    std::optional<QString> m_parentTaskId;
    QLineEdit* m_title;
    Chip* m_date;
    Chip* m_priorityChip;
    InlineError* m_error;
    std::optional<QDateTime> m_due;
    TaskPriority m_priority = TaskPriority::P4;
};

// A bordered date box of the spread sheet.
QPushButton* dateField(const QString& caption, QWidget* parent)
{
    auto* field = new QPushButton(parent);
    field->setProperty("caption", caption);
    field->setCursor(Qt::PointingHandCursor);
    field->setMinimumHeight(52);
    field->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px 10px; border: 1px solid %1; border-radius: 8px; color: %2; background: transparent; }"
                                        "QPushButton:hover { background: %3; }")
                             .arg(AppColors::borderMuted().name(), AppColors::textPrimary().name(), AppColors::surfaceHover().name()));
    return field;
}

class SpreadByDaysSheet : public QWidget
{
public:
    SpreadByDaysSheet(ProviderScope& scope, ModalRoute& route, const std::optional<QDateTime>& deadline, int openCount,
                      QString taskId)
        : m_scope(scope)
        , m_route(route)
        , m_openCount(openCount)
        , m_taskId(std::move(taskId))
        , m_start(dateField(QStringLiteral("Первый день"), this))
        , m_end(dateField(QStringLiteral("Последний день"), this))
        , m_skip(new QCheckBox(QStringLiteral("Пропускать выходные"), this))
        , m_summary(new QLabel(this))
    {
        setObjectName(QStringLiteral("spreadByDaysSheet"));
        std::tie(m_first, m_last) = initialSpreadRange(QDate::currentDate(), deadline);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 20);
        column->setSpacing(12);
        column->addWidget(new AppLabel(QStringLiteral("Распределить по дням"), AppTextStyles::sectionTitle(), this));
        auto* hint = new AppLabel(QStringLiteral("Открытые подзадачи получат срок от первого до последнего дня равномерно."),
                                  AppTextStyles::caption().withColor(AppColorToken::TextSecondary), this);
        hint->setWordWrap(true);
        column->addWidget(hint);
        auto* dates = new QHBoxLayout;
        dates->setSpacing(8);
        dates->addWidget(m_start, 1);
        dates->addWidget(m_end, 1);
        column->addLayout(dates);
        m_skip->setObjectName(QStringLiteral("spreadSkipWeekends"));
        m_skip->setToolTip(QStringLiteral("Раскидывать только по будням"));
        column->addWidget(m_skip);
        auto* weekdaysOnly = new AppLabel(QStringLiteral("Раскидывать только по будням"), AppTextStyles::caption().withColor(AppColorToken::TextMuted), this);
        column->addWidget(weekdaysOnly);
        m_summary->setObjectName(QStringLiteral("spreadSummary"));
        m_summary->setFont(AppTextStyles::caption().font);
        m_summary->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px; padding: 8px 10px;")
                                     .arg(AppColors::textSecondary().name(), AppColors::surface().name()));
        column->addWidget(m_summary);
        auto* buttons = new QHBoxLayout;
        auto* clear = new AppButton(QStringLiteral("Убрать даты"), AppButtonVariant::Ghost, this);
        clear->setObjectName(QStringLiteral("spreadClear"));
        auto* apply = new AppButton(QStringLiteral("Распределить"), AppButtonVariant::Primary, this);
        apply->setObjectName(QStringLiteral("spreadApply"));
        buttons->addWidget(clear);
        buttons->addStretch();
        buttons->addWidget(apply);
        column->addLayout(buttons);
        m_controls = {m_start, m_end, m_skip, clear, apply};
        connect(m_start, &QPushButton::clicked, this, [this] { pick(true); });
        connect(m_end, &QPushButton::clicked, this, [this] { pick(false); });
        connect(m_skip, &QCheckBox::toggled, this, [this] { refresh(); });
        connect(apply, &AppButton::clicked, this, [this] { this->apply(); });
        connect(clear, &AppButton::clicked, this, [this] { this->clear(); });
        refresh();
    }

private:
    void refresh()
    {
        const QDate today = QDate::currentDate();
        m_start->setText(m_start->property("caption").toString() + QLatin1Char('\n') + relativeDayLabel(m_first, today));
        m_end->setText(m_end->property("caption").toString() + QLatin1Char('\n') + relativeDayLabel(m_last, today));
        m_summary->setText(spreadSummary(m_openCount, m_first, m_last, m_skip->isChecked()));
    }

    void pick(bool first)
    {
        showRescheduleSheet(this, m_scope,
                            {QDateTime(first ? m_first : m_last, QTime(0, 0)), false,
                             first ? QStringLiteral("Первый день") : QStringLiteral("Последний день")},
                            [this, first](std::optional<RescheduleResult> result) {
                                if (!result || !result->date)
                                    return; // "Без срока" keeps the range
                                const std::optional<QDateTime>& date = result->date;
                                (first ? m_first : m_last) = date->date();
                                if (m_last < m_first)
                                    (first ? m_last : m_first) = date->date();
                                refresh();
                            });
    }

    void setBusy(bool busy)
    {
        m_busy = busy;
        for (QWidget* control : std::as_const(m_controls))
            control->setEnabled(!busy);
    }

    void apply()
    {
        if (m_busy)
            return;
        setBusy(true);
        QWidget* host = window();
        int changed = 0;
        const bool spread = runUserWrite(this, [&] {
            changed = m_scope.read(checkItemControllerProvider)->spreadOpenItems(m_taskId, m_first, m_last, m_skip->isChecked());
        });
        // A failure keeps the sheet open, usable, with the message over it.
        if (!spread) {
            setBusy(false);
            return;
        }
        m_route.close(true);
        AppSnack::show(host, QStringLiteral("Подзадачи распределены по дням: %1").arg(changed));
    }

    void clear()
    {
        if (m_busy)
            return;
        setBusy(true);
        QWidget* host = window();
        int changed = 0;
        if (!runUserWrite(this, [&] { changed = m_scope.read(checkItemControllerProvider)->clearOpenItemDates(m_taskId); })) {
            setBusy(false);
            return;
        }
        m_route.close(true);
        if (changed > 0)
            AppSnack::show(host, QStringLiteral("Даты подзадач сняты"));
    }

    ProviderScope& m_scope;
    ModalRoute& m_route;
    int m_openCount;
    QString m_taskId;
    QPushButton* m_start;
    QPushButton* m_end;
    QCheckBox* m_skip;
    QLabel* m_summary;
    QList<QWidget*> m_controls;
    QDate m_first;
    QDate m_last;
    bool m_busy = false;
};

} // namespace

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

void showSpreadByDaysSheet(QWidget* context, ProviderScope& scope, const std::optional<QDateTime>& deadline,
                           int openCount, const QString& taskId)
{
    AdaptiveModalOptions options;
    options.isScrollControlled = true;
    options.maxWidth = 460;
    showAdaptiveModal(
        context,
        [&scope, deadline, openCount, taskId](ModalRoute& route) {
            return new SpreadByDaysSheet(scope, route, deadline, openCount, taskId);
        },
        options);
}

std::pair<QDate, QDate> initialSpreadRange(const QDate& today, const std::optional<QDateTime>& deadline)
{
    if (deadline && deadline->date() >= today)
        return {today, deadline->date()};
    return {today, today.addDays(7)};
}

QString spreadSummary(int openCount, const QDate& start, const QDate& end, bool skipWeekends)
{
    const qint64 days = start.daysTo(end) + 1;
    return skipWeekends ? QStringLiteral("Подзадач: %1 · по будням в промежутке %2 дн.").arg(openCount).arg(days)
                        : QStringLiteral("Подзадач: %1 · на %2 дн.").arg(openCount).arg(days);
}

} // namespace korvane
