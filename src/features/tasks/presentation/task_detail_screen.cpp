#include "features/tasks/presentation/task_detail_screen.h"
#include "features/attachments/presentation/task_attachments_section.h"

#include "database/live_query.h"
#include "features/labels/application/label_providers.h"
#include "features/notifications/application/battery_optimization.h"
#include "features/notifications/application/notification_service.h"
#include "features/notifications/application/notification_service_provider.h"
#include "features/projects/application/project_providers.h"
#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/navigation/application/app_router.h"
#include "features/shell/application/window_providers.h"
#include "features/navigation/domain/route_table.h"
#include "features/navigation/presentation/shell_actions.h"
#include "features/navigation/presentation/shell_actions_provider.h"
#include "features/settings/application/settings_providers.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/domain/recurrence_pattern.h"
#include "features/tasks/domain/reminder_outcome_message.h"
#include "features/tasks/domain/reminder_presets.h"
#include "features/tasks/presentation/editor_look.h"
#include "features/tasks/presentation/editor_project.h"
#include "features/tasks/presentation/open_task_edit_session.h"
#include "features/tasks/presentation/task_event_card.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "shared/widgets/inline_error.h"
#include "shared/widgets/chip.h"
#include "features/tasks/presentation/recurrence_picker.h"
#include "features/tasks/presentation/reminder_picker.h"
#include "features/tasks/presentation/reschedule_sheet.h"
#include "features/tasks/presentation/round_check_box.h"
#include "features/tasks/presentation/task_assignee_row.h"
#include "features/tasks/presentation/task_check_list.h"
#include "features/tasks/presentation/task_comments.h"
#include "features/tasks/presentation/task_conflict_banner.h"
#include "features/tasks/presentation/task_detail_panel.h"
#include "features/tasks/application/task_edit_session.h"
#include "features/tasks/presentation/task_editor_actions.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/popup_menu.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/best_effort.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/wrap_layout.h"
#include "shared/util/russian_locale.h"
#include "shared/widgets/clear_layout.h"
#include "shared/widgets/user_write.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

namespace {

// "Сегодня", "Завтра", "Вчера" or "d MMM", then ", HH:mm" when the value has a time.
QString dueDateLabel(const QDateTime& value)
{
    QString label = relativeDayLabel(value.date(), QDate::currentDate());
    if (showsClockTime(value))
        label += QStringLiteral(", ") + value.toString(QStringLiteral("HH:mm"));
    return label;
}

QString labelsPillLabel(const QStringList& names)
{
    QStringList shown;
    for (int i = 0; i < std::min<int>(2, int(names.size())); ++i)
        shown << QLatin1Char('@') + names.at(i);
    QString label = shown.join(QLatin1Char(' '));
    if (names.size() > 2)
        label += QStringLiteral(" +%1").arg(names.size() - 2);
    return label;
}

// One meta pill: tinted in its colour while set, outlined while not.
class MetaPill : public QWidget
{
public:
    MetaPill(AppIcon icon, const QString& label, bool clearable, bool set, const QColor& colour, QWidget* parent)
        : QWidget(parent)
        , m_set(set)
        , m_colour(colour)
    {
        setObjectName(QStringLiteral("metaPill"));
        setMinimumHeight(40);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 0, clearable ? 2 : 12, 0);
        row->setSpacing(6);
        const QColor content = set ? colour : AppColors::textSecondary();
        row->addWidget(new AppIconView(icon, 16, content, this));
        auto* text = new QLabel(this);
        QFont font = AppTextStyles::bodySmall().font;
        font.setWeight(set ? QFont::DemiBold : QFont::Medium);
        text->setFont(font);
        text->setText(QFontMetrics(font).elidedText(label, Qt::ElideRight, 180));
        setLabelColour(text, content);
        row->addWidget(text);
        if (clearable) {
            m_clear = new AppIconButton(AppIcon::Close, QStringLiteral("Убрать"), this);
            m_clear->setFixedSize(32, 32);
            row->addWidget(m_clear);
        }
    }

    std::function<void()> onTap;
    AppIconButton* clearButton() const { return m_clear; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_set) {
            QColor fill = m_colour;
            fill.setAlphaF(0.10);
            QColor border = m_colour;
            border.setAlphaF(0.35);
            painter.setBrush(fill);
            painter.setPen(QPen(border, 1));
        } else {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(AppColors::borderMuted(), 0.5));
        }
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (onTap && event->button() == Qt::LeftButton)
            onTap();
    }

private:
    bool m_set;
    QColor m_colour;
    AppIconButton* m_clear = nullptr;
};

// A label that reports taps (the title outside editing).
class TapLabel : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (onTap && event->button() == Qt::LeftButton)
            onTap();
    }
};

QWidget* divider(QWidget* parent)
{
    return editorDivider(parent);
}

} // namespace

MobileTaskDetail::MobileTaskDetail(ProviderScope& scope, std::shared_ptr<TaskEditSession> session, TaskEditorHooks hooks,
                                   std::function<void()> onClose, std::function<void(const QString&)> onOpenTask,
                                   bool inSheet, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_hooks(std::move(hooks))
    , m_onClose(std::move(onClose))
    , m_onOpenTask(std::move(onOpenTask))
    , m_session(std::move(session))
    , m_project(new EditorProject(scope, this))
    , m_projectName(new QLabel(this))
{
    setObjectName(QStringLiteral("mobileTaskDetail"));
    m_session->setSaveDelay(kNoteSaveDelayMs);
    m_project->follow(m_session->projectId());
    const TaskEntry& task = m_session->task();
    if (!inSheet) {
        // A palette fill: a style sheet on this frame would restyle everything in it.
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, AppColors::bg());
        setPalette(palette);
        setAutoFillBackground(true);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(4, 4, 4, 4);
    auto* close = new AppIconButton(AppIcon::Close, QStringLiteral("Закрыть"), bar);
    close->setObjectName(QStringLiteral("mobileClose"));
    barRow->addWidget(close);
    barRow->addStretch();
    barRow->addWidget(new AppIconView(AppIcon::Inbox, 16, AppColorToken::TextSecondary, bar));
    m_projectName->setObjectName(QStringLiteral("mobileProjectName"));
    m_projectName->setFont(AppTextStyles::bodySmall().font);
    setLabelColour(m_projectName, AppColors::textSecondary());
    barRow->addWidget(m_projectName);
    auto* chevron = new QLabel(QStringLiteral("›"), bar);
    setLabelColour(chevron, AppColors::textMuted());
    barRow->addWidget(chevron);
    barRow->addStretch();
    auto* menu = new AppIconButton(AppIcon::None, QStringLiteral("Меню"), bar);
    menu->setObjectName(QStringLiteral("mobileMenu"));
    auto* dots = new AppIconView(AppIcon::MoreVertical, 20, AppColorToken::TextSecondary, menu);
    dots->move(8, 8);
    barRow->addWidget(menu);
    column->addWidget(bar);
    connect(close, &AppIconButton::clicked, this, &MobileTaskDetail::closeWithSave);
    connect(menu, &AppIconButton::clicked, this, &MobileTaskDetail::showMoreMenu);

    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(16, 8, 16, 16);
    list->setSpacing(12);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    m_check = new RoundCheckBox(22, content);
    m_check->setObjectName(QStringLiteral("mobileCheck"));
    m_check->setChecked(task.isCompleted);
    m_check->setPriority(int(task.priority));
    connect(m_check, &RoundCheckBox::clicked, this, [this](bool checked) { setCompleted(checked); });
    titleRow->addWidget(m_check, 0, Qt::AlignTop);
    auto* titleLabel = new TapLabel(content);
    m_titleLabel = titleLabel;
    m_titleLabel->setObjectName(QStringLiteral("mobileTitle"));
    m_titleLabel->setWordWrap(true);
    titleLabel->onTap = [this] { startTitleEdit(); };
    titleRow->addWidget(m_titleLabel, 1);
    m_titleEditor = new QWidget(content);
    auto* editorRow = new QVBoxLayout(m_titleEditor);
    editorRow->setContentsMargins(0, 0, 0, 0);
    editorRow->setSpacing(8);
    m_titleField = new QuickAddTitleField(true, m_titleEditor);
    m_titleField->setObjectName(QStringLiteral("mobileTitleField"));
    m_titleField->setPlaceholderText(QStringLiteral("Название (p1, завтра, напомни…)"));
    QFont titleFont = AppTextStyles::pageTitle().font;
    titleFont.setPixelSize(AppTextStyles::scaled(24));
    m_titleField->setFont(titleFont);
    makeBareField(m_titleField, AppColors::textPrimary());
    editorRow->addWidget(m_titleField);
    auto* done = new QPushButton(appQIcon(AppIcon::Check, AppColors::bg(), 16), QStringLiteral("Готово"), m_titleEditor);
    done->setObjectName(QStringLiteral("mobileTitleDone"));
    done->setMinimumHeight(40);
    done->setCursor(Qt::PointingHandCursor);
    done->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 20px; padding: 0 18px; font-weight: 700; }")
                            .arg(AppColors::accent().name(), AppColors::bg().name()));
    editorRow->addWidget(done, 0, Qt::AlignLeft);
    m_titleEditor->hide();
    titleRow->addWidget(m_titleEditor, 1);
    connect(done, &QPushButton::clicked, this, &MobileTaskDetail::commitTitle);
    connect(m_titleField, &QuickAddTitleField::submitted, this, &MobileTaskDetail::commitTitle);
    list->addLayout(titleRow);

    m_note = new QPlainTextEdit(content);
    m_note->setObjectName(QStringLiteral("mobileNote"));
    m_note->setPlaceholderText(QStringLiteral("Описание"));
    m_note->setFrameShape(QFrame::NoFrame);
    m_note->setFont(AppTextStyles::body().font);
    makeBareField(m_note, AppColors::textPrimary());
    m_note->setPlainText(m_session->note());
    m_note->setFixedHeight(QFontMetrics(m_note->font()).lineSpacing() * 3 + 14);
    auto* noteRow = new QHBoxLayout;
    noteRow->setContentsMargins(34, 0, 0, 0);
    noteRow->addWidget(m_note);
    list->addLayout(noteRow);
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] { m_session->setNote(m_note->toPlainText()); });
    m_saveError = new InlineError(QString(), content);
    m_saveError->setObjectName(QStringLiteral("mobileSaveError"));
    m_saveError->hide();
    list->addWidget(m_saveError);
    list->addWidget(new TaskConflictBanner(scope, task.id, content));
    m_eventCard = new TaskEventCard(content);
    m_eventCard->setObjectName(QStringLiteral("mobileEventCard"));
    m_eventCard->setTask(task, m_project->isEvent());
    m_eventCard->setOnEdit([this] {
        const auto environment = taskViewEnvironment(m_scope);
        const auto& project = m_project->project();
        if (environment->editEvent && project && !m_session->isReadOnly())
            environment->editEvent(this, project->id, project->name, m_session->task());
    });
    list->addWidget(m_eventCard);
    m_pills = new QWidget(content);
    m_pills->setObjectName(QStringLiteral("mobilePills"));
    m_pillLayout = new WrapLayout(m_pills, 6);
    m_pillLayout->setContentsMargins(0, 0, 0, 0);
    list->addWidget(m_pills);
    m_checkList = new TaskCheckList(scope, task, content);
    list->addWidget(m_checkList);
    // Switched off, the section is an empty box of no size.
    auto* attachments = new TaskAttachmentsSection(scope, task.id, task.projectId, kAttachmentsEnabled, content);
    if (kAttachmentsEnabled)
        list->addWidget(attachments);
    else
        attachments->hide();
    m_assignee = new TaskAssigneeRow(scope, task, content);
    list->addWidget(m_assignee);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new AppIconView(AppIcon::Chat, 18, AppColorToken::TextSecondary, content));
    head->addWidget(new AppLabel(QStringLiteral("Комментарии"), AppTextStyles::sectionTitle(), content));
    head->addStretch();
    list->addLayout(head);
    list->addWidget(new TaskCommentList(scope, task.id, task.projectId, content));
    list->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    column->addWidget(divider(this));
    auto* composerHolder = new QWidget(this);
    auto* composerRow = new QVBoxLayout(composerHolder);
    composerRow->setContentsMargins(12, 8, 12, 8);
    composerRow->addWidget(new TaskCommentComposer(scope, task.id, task.projectId, composerHolder));
    column->addWidget(composerHolder);

    TaskEditSession* core = m_session.get();
    connect(core, &TaskEditSession::quickEditApplied, this, [this](const QString& message) { AppSnack::show(this, message); });
    connect(core, &TaskEditSession::workingCopyChanged, this, &MobileTaskDetail::refresh);
    connect(core, &TaskEditSession::storedRowChanged, this, &MobileTaskDetail::followStoredRow);
    connect(core, &TaskEditSession::readOnlyChanged, this, &MobileTaskDetail::refresh);
    connect(core, &TaskEditSession::saveErrorChanged, this, &MobileTaskDetail::showSaveError);
    connect(m_project, &EditorProject::changed, this, [this] {
        m_eventCard->setTask(m_session->task(), m_project->isEvent());
        refresh();
    });
    showSaveError();
    refresh();
}

MobileTaskDetail::~MobileTaskDetail()
{
    // A title still being edited stays the core's typed title: the view that takes
    // over shows it, and the final save runs it through the quick-add grammar.
    if (m_editingTitle && !m_titleField->text().trimmed().isEmpty())
        m_session->setTitle(m_titleField->text().trimmed());
}

void MobileTaskDetail::followStoredRow()
{
    const TaskEntry& task = m_session->task();
    m_check->setChecked(task.isCompleted);
    m_check->setPriority(int(task.priority));
    m_checkList->setTask(task);
    m_assignee->setTask(task);
    m_eventCard->setTask(task, m_project->isEvent());
    refresh();
}

void MobileTaskDetail::showSaveError()
{
    m_saveError->setMessage(m_session->saveError().value_or(QString()));
    m_saveError->setVisible(m_session->saveError().has_value());
}

QString MobileTaskDetail::saveErrorText() const
{
    return m_saveError->isHidden() ? QString() : m_saveError->message();
}

QStringList MobileTaskDetail::pillLabels() const
{
    return m_pillLabels;
}

QString MobileTaskDetail::shownProjectName() const
{
    return m_projectName->text();
}

void MobileTaskDetail::refresh()
{
    const TaskEntry& task = m_session->task();
    const bool readOnly = m_session->isReadOnly();
    QFont titleFont = AppTextStyles::pageTitle().font;
    titleFont.setPixelSize(AppTextStyles::scaled(24));
    titleFont.setStrikeOut(task.isCompleted);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setText(m_session->title());
    setLabelColour(m_titleLabel, (task.isCompleted ? AppColors::textMuted() : AppColors::textPrimary()));
    if (m_note->toPlainText() != m_session->note()) {
        const QSignalBlocker block(m_note);
        m_note->setPlainText(m_session->note());
    }
    m_note->setReadOnly(readOnly);
    m_check->setEnabled(!readOnly);
    m_checkList->setReadOnly(readOnly);
    m_assignee->setReadOnly(readOnly);
    m_project->follow(m_session->projectId());
    m_projectName->setText(m_project->name());
    buildPills();
}

void MobileTaskDetail::buildPills()
{
    clearLayout(m_pillLayout);
    struct Pill
    {
        AppIcon icon;
        QString label;
        bool set;
        QColor colour;
        std::function<void()> tap;
        std::function<void()> clear;
    };
    const QStringList labelNames = m_session->labels();
    const auto& due = m_session->dueDate();
    const TaskPriority priority = m_session->priority();
    const auto& reminder = m_session->reminderAt();
    const auto& deadline = m_session->deadline();
    const auto& rule = m_session->recurrenceRule();
    const bool repeats = rule && !rule->trimmed().isEmpty();
    const QDate today = QDate::currentDate();
    const auto dueColour = [today](const QDateTime& value) {
        return value.date() < today ? AppColors::warning() : value.date() == today ? AppColors::success() : AppColors::textMuted();
    };
    const QList<Pill> pills = {
        {AppIcon::Calendar, due ? dueDateLabel(*due) : QStringLiteral("Дата"), due.has_value(),
         due ? dueColour(*due) : QColor(), [this] { pickDate(); },
         [this] {
             m_session->setDueDate(std::nullopt);
             saveNow();
         }},
        {AppIcon::Flag, priority != TaskPriority::P4 ? taskPriorityLabel(priority) : QStringLiteral("Приоритет"),
         priority != TaskPriority::P4, priorityColour(priority), [this] { pickPriority(); },
         [this] {
             m_session->setPriority(TaskPriority::P4);
             saveNow();
         }},
        {AppIcon::Bell, reminder ? dueDateLabel(*reminder) : QStringLiteral("Напоминание"), reminder.has_value(),
         AppColors::accent(), [this] { pickReminder(); },
         [this] {
             m_session->setReminderAt(std::nullopt);
             saveNow();
         }},
        {AppIcon::FlagCircle, deadline ? QStringLiteral("Дедлайн: ") + dueDateLabel(*deadline) : QStringLiteral("Дедлайн"),
         deadline.has_value(), deadline && *deadline < QDateTime::currentDateTime() ? AppColors::danger() : AppColors::warning(),
         [this] { pickDeadline(); },
         [this] {
             m_session->setDeadline(std::nullopt);
             saveNow();
         }},
        {AppIcon::Repeat, repeats ? recurrenceRuleLabel(rule) : QStringLiteral("Повтор"), repeats, AppColors::accent(),
         [this] { pickRecurrence(); },
         [this] {
             m_session->setRecurrenceRule(std::nullopt);
             saveNow();
         }},
        {AppIcon::Tag, labelNames.isEmpty() ? QStringLiteral("Метки") : labelsPillLabel(labelNames), !labelNames.isEmpty(),
         AppColors::accent(), [this] { pickLabels(); },
         [this] {
             m_session->setLabels({});
             saveNow();
         }},
    };
    m_pillLabels.clear();
    for (const bool wantSet : {true, false}) {
        for (const Pill& pill : pills) {
            if (pill.set != wantSet)
                continue;
            // A viewer sees the values, and no pill opens a picker or clears one.
            const bool editable = !m_session->isReadOnly();
            auto* widget = new MetaPill(pill.icon, pill.label, pill.set && editable, pill.set, pill.colour, m_pills);
            if (editable)
                widget->onTap = pill.tap;
            if (widget->clearButton()) {
                const auto clear = pill.clear;
                connect(widget->clearButton(), &AppIconButton::clicked, this, [clear] { QTimer::singleShot(0, clear); });
            }
            m_pillLayout->addWidget(widget);
            m_pillLabels << pill.label;
        }
    }
}

void MobileTaskDetail::saveNow()
{
    m_session->saveNow();
    refresh();
}

void MobileTaskDetail::startTitleEdit()
{
    if (m_session->isReadOnly() || m_editingTitle)
        return;
    m_editingTitle = true;
    m_titleField->setText(m_session->title());
    m_titleLabel->hide();
    m_titleEditor->show();
    m_titleField->setFocus();
}

void MobileTaskDetail::commitTitle()
{
    if (!m_editingTitle || m_committing)
        return;
    m_committing = true;
    const QString text = m_titleField->text().trimmed();
    bool stored = true;
    if (text.isEmpty()) {
        m_session->revertTitle();
    } else {
        m_session->setTitle(text);
        stored = m_session->commitTitleQuickEdit();
    }
    m_committing = false;
    // A refused title stays in its field with the message, for the user to mend.
    if (!stored)
        return;
    m_editingTitle = false;
    m_titleEditor->hide();
    m_titleLabel->show();
    refresh();
}

void MobileTaskDetail::closeWithSave()
{
    if (m_editingTitle)
        commitTitle();
    if (m_editingTitle || !m_session->closeAndFlush())
        return;
    if (m_onClose)
        m_onClose();
}

void MobileTaskDetail::setCompleted(bool done)
{
    if (!done) {
        reopenFromEditor(this, m_scope, m_session->taskId());
        return;
    }
    if (m_editingTitle)
        commitTitle();
    if (m_editingTitle || !m_session->flushBeforeCompletion()) {
        m_check->setChecked(false);
        return;
    }
    completeFromEditor(this, m_scope, m_session->taskId());
    if (m_onClose)
        m_onClose();
}

void MobileTaskDetail::pickDate()
{
    showRescheduleSheet(this, m_scope, {m_session->dueDate(), true, QStringLiteral("Дата")},
                        [this](std::optional<RescheduleResult> result) {
                            if (!result)
                                return;
                            m_session->setDueDate(result->date);
                            saveNow();
                        });
}

void MobileTaskDetail::pickPriority()
{
    QMenu menu;
    styleEditorMenu(menu);
    QList<std::pair<QAction*, TaskPriority>> items;
    for (const TaskPriority priority : {TaskPriority::P1, TaskPriority::P2, TaskPriority::P3, TaskPriority::P4})
        items.append({menu.addAction(appQIcon(AppIcon::Flag, priorityColour(priority)), taskPriorityLabel(priority)), priority});
    QAction* chosen = execPopupMenu(menu, this, mapToGlobal(QPoint(20, 240)));
    for (const auto& [action, priority] : items) {
        if (action == chosen) {
            m_session->setPriority(priority);
            saveNow();
        }
    }
}

void MobileTaskDetail::pickReminder()
{
    const auto settings = m_scope.read(appSettingsProvider);
    const std::optional<int> minutes = settings->value().hasData()
        ? std::optional<int>(settings->value().value().defaultReminderMinutes)
        : std::nullopt;
    showReminderPicker(this, this, reminderDefaultTimeOfDay(minutes), [this](const QDateTime& at) {
        m_session->setReminderAt(at);
        saveNow();
        bool permitted = true;
        tryBestEffortSync([&] { permitted = m_scope.read(notificationServiceProvider)->ensurePermissions(); });
        AppSnack::show(this, reminderOutcomeMessage(at, permitted, BatteryOptimization::isIgnored()));
    });
}

void MobileTaskDetail::pickDeadline()
{
    const QDateTime start = m_session->deadline().value_or(QDateTime::currentDateTime().addSecs(3600));
    showRescheduleSheet(this, m_scope, {start, true, QStringLiteral("Дедлайн")}, [this](std::optional<RescheduleResult> result) {
        if (!result || !result->date)
            return;
        const std::optional<QDateTime>& date = result->date;
        const QDateTime deadline(date->date(), QTime(date->time().hour(), date->time().minute()));
        m_session->setDeadline(deadline);
        saveNow();
        AppSnack::show(this, QStringLiteral("Дедлайн: ") + russianLocale().toString(deadline, QStringLiteral("d MMM, HH:mm")),
                       std::nullopt, 3000);
    });
}

void MobileTaskDetail::pickRecurrence()
{
    showRecurrencePicker(this, this, m_session->recurrenceRule(), [this](const RecurrencePickResult& result) {
        m_session->setRecurrenceRule(result.rule);
        saveNow();
    });
}

void MobileTaskDetail::pickLabels()
{
    const auto all = m_scope.read(labelsProvider);
    const QStringList selection = m_session->labels();
    const QList<LabelEntry> labels = all->value().hasData() ? all->value().value() : QList<LabelEntry>{};
    AppSheetOptions options;
    options.showDragHandle = false;
    QPointer<MobileTaskDetail> self(this);
    showAppSheet(
        this,
        [labels, selection, self](ModalRoute& route) {
            auto* body = new QWidget;
            auto* column = new QVBoxLayout(body);
            column->setContentsMargins(20, 16, 20, 20);
            column->setSpacing(12);
            column->addWidget(new AppLabel(QStringLiteral("Метки"), AppTextStyles::sectionTitle(), body));
            auto chosen = std::make_shared<QStringList>(selection);
            if (labels.isEmpty()) {
                auto* none = new AppLabel(QStringLiteral("Меток пока нет. Добавьте их через быстрое добавление с @"),
                                          AppTextStyles::body().withColor(AppColorToken::TextMuted), body);
                none->setWordWrap(true);
                column->addWidget(none);
            } else {
                auto* chips = new QWidget(body);
                auto* wrap = new WrapLayout(chips, 8);
                wrap->setContentsMargins(0, 0, 0, 0);
                for (const LabelEntry& label : labels) {
                    auto* chip = new Chip(AppIcon::Tag, label.name, chips);
                    chip->setCheckable(true);
                    chip->setChecked(chosen->contains(label.name));
                    wrap->addWidget(chip);
                    const QString name = label.name;
                    QObject::connect(chip, &Chip::toggled, chip, [chosen, name](bool on) {
                        if (on)
                            chosen->append(name);
                        else
                            chosen->removeOne(name);
                    });
                }
                column->addWidget(chips);
            }
            auto* save = new AppButton(QStringLiteral("Сохранить"), AppButtonVariant::Primary, body);
            column->addWidget(save, 0, Qt::AlignRight);
            QObject::connect(save, &AppButton::clicked, body, [&route, chosen, self, body] {
                if (!self)
                    return;
                // A refused save keeps the sheet open with the choice, under its message.
                self->m_session->setLabels(*chosen);
                if (self->m_session->saveNow()) {
                    route.close(true);
                    return;
                }
                AppSnack::show(body, self->m_session->saveError().value_or(TaskEditSession::kGenericSaveError));
            });
            return body;
        },
        options);
}

void MobileTaskDetail::showMoreMenu()
{
    QMenu menu;
    styleEditorMenu(menu);
    QAction* duplicate = menu.addAction(appQIcon(AppIcon::Copy, AppColors::textSecondary()), QStringLiteral("Дублировать"));
    QAction* copy = menu.addAction(appQIcon(AppIcon::Link, AppColors::textSecondary()), QStringLiteral("Скопировать ссылку"));
    QAction* archive = menu.addAction(appQIcon(AppIcon::Archive, AppColors::textSecondary()), QStringLiteral("Архивировать"));
    menu.addSeparator();
    QAction* remove = menu.addAction(appQIcon(AppIcon::Delete, AppColors::danger()), QStringLiteral("Удалить"));
    const bool readOnly = m_session->isReadOnly();
    duplicate->setEnabled(!readOnly);
    archive->setEnabled(!readOnly);
    remove->setEnabled(!readOnly);
    QAction* chosen = execPopupMenu(menu, this, mapToGlobal(QPoint(std::max(0, width() - 216), 80)));
    QPointer<MobileTaskDetail> self(this);
    if (!chosen || !self)
        return;
    const TaskEntry row = m_session->task();
    if (chosen == duplicate) {
        // A copy of what the user sees: a refused save keeps the detail with its message.
        if (!m_session->saveNow())
            return;
        const QString copyId = taskEditorActions(this, m_scope).duplicateWithToast(m_session->task());
        if (!self || copyId.isEmpty())
            return;
        if (m_onOpenTask)
            m_onOpenTask(copyId);
        else if (m_hooks.navigate)
            m_hooks.navigate(QStringLiteral("/task/") + copyId);
    } else if (chosen == copy) {
        taskEditorActions(this, m_scope, m_hooks.webAppBaseUrl).copyTaskLink(row);
    } else if (chosen == archive) {
        taskEditorActions(this, m_scope).archiveWithUndo(row);
        if (m_onClose)
            m_onClose();
    } else if (chosen == remove) {
        taskEditorActions(this, m_scope).deleteWithToast(row);
        if (m_onClose)
            m_onClose();
    }
}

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
    if (!taskId.isEmpty()) {
        const auto live = taskByIdProvider.watch(scope, taskId);
        m_source = live;
        connect(live.get(), &LiveValueBase::changed, this, &TaskDetailScreen::follow);
    }
    follow();
}

TaskDetailPanel* TaskDetailScreen::panel() const
{
    return m_child ? m_child->findChild<TaskDetailPanel*>() : nullptr;
}

MobileTaskDetail* TaskDetailScreen::mobileDetail() const
{
    return qobject_cast<MobileTaskDetail*>(m_child);
}

bool TaskDetailScreen::showsMissingTask() const
{
    return m_child && m_child->objectName() == QLatin1String("missingTask");
}

void TaskDetailScreen::close()
{
    if (m_closed)
        return;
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
        m_child->deleteLater();
        m_child->hide();
    }
    m_child = child;
    m_layout->addWidget(child);
}

void TaskDetailScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_mobile && *m_mobile != (width() < kMobileBelow)) {
        m_mobile.reset();
        follow();
    }
}

void TaskDetailScreen::follow()
{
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
    if (!live->value().hasData())
        return;
    const std::optional<TaskEntry>& row = live->value().value();
    if (!row) {
        if (m_shownTask) {
            if (!m_closeScheduled) {
                m_closeScheduled = true;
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
    const bool mobile = width() > 0 ? width() < kMobileBelow : (window() && window()->width() < kMobileBelow);
    if (m_mobile == mobile)
        return; // the core follows the stored row itself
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
    centre->addWidget(desktop, 100);
    centre->addStretch();
    showChild(holder);
}

QWidget* createTaskDetailScreen(ProviderScope& scope, const RouteMatch& match)
{
    AppRouter& router = *scope.read(appRouterProvider);
    TaskEditorHooks hooks;
    hooks.navigate = [&router](const QString& location) { router.go(location); };
    hooks.back = [&router] {
        if (router.canPop())
            router.pop();
        else
            router.go(QStringLiteral("/today"));
    };
    hooks.webAppBaseUrl = scope.read(shellActionsProvider)->webAppBaseUrl;
    return new TaskDetailScreen(scope, match.param(QStringLiteral("id")), std::move(hooks));
}

} // namespace korvane
