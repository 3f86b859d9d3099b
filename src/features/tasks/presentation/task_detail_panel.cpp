#include "features/tasks/presentation/task_detail_panel.h"

#include "database/live_query.h"
#include "features/labels/application/label_providers.h"
#include "features/members/application/project_member_providers.h"
#include "features/projects/application/project_providers.h"
#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/settings/application/settings_providers.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/domain/recurrence_pattern.h"
#include "features/tasks/domain/reminder_presets.h"
#include "features/tasks/domain/task_input_limits.h"
#include "features/tasks/presentation/editor_look.h"
#include "shared/widgets/chip.h"
#include "features/tasks/presentation/recurrence_picker.h"
#include "features/tasks/presentation/reminder_picker.h"
#include "features/tasks/presentation/reschedule_sheet.h"
#include "features/tasks/presentation/round_check_box.h"
#include "features/tasks/presentation/side_rows.h"
#include "features/tasks/presentation/task_assignee_row.h"
#include "features/tasks/presentation/task_check_list.h"
#include "features/tasks/presentation/task_comments.h"
#include "features/attachments/presentation/task_attachments_section.h"
#include "features/tasks/presentation/task_conflict_banner.h"
#include "features/tasks/application/task_edit_session.h"
#include "features/tasks/presentation/editor_project.h"
#include "features/tasks/presentation/task_editor_actions.h"
#include "features/tasks/presentation/task_event_card.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/popup_menu.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/inline_error.h"
#include "shared/widgets/modal_layer.h"
#include "shared/widgets/wrap_layout.h"
#include "shared/widgets/clear_layout.h"

#include <QApplication>
#include <QDebug>
#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

namespace {

QWidget* line(QWidget* parent, bool vertical = false, double opacity = 1.0)
{
    return editorDivider(parent, vertical, opacity);
}

QScrollArea* scroller(QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

// The meta column's strip: the surface colour at 55 % behind the rows.
class MetaStrip : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QColor fill = AppColors::surface();
        fill.setAlphaF(0.55);
        QPainter(this).fillRect(rect(), fill);
    }
};

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

QString comboStyle()
{
    return QStringLiteral("QComboBox { border: none; background: transparent; color: %1; padding: 2px 2px; }"
                          "QComboBox::drop-down { border: none; width: 18px; }"
                          "QComboBox QAbstractItemView { background: %2; color: %1; border: 1px solid %3; border-radius: 8px; selection-background-color: %4; }")
        .arg(AppColors::textPrimary().name(), AppColors::bgElevated().name(), AppColors::borderMuted().name(),
             AppColors::surfaceHover().name());
}

template<typename T>
const T* dataOf(const std::shared_ptr<void>& source)
{
    auto* live = static_cast<LiveValue<T>*>(source.get());
    return live && live->value().hasData() ? &live->value().value() : nullptr;
}

} // namespace

TaskDetailPanel::TaskDetailPanel(ProviderScope& scope, std::shared_ptr<TaskEditSession> session, TaskEditorHooks hooks,
                                 std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_hooks(std::move(hooks))
    , m_onClose(std::move(onClose))
    , m_session(std::move(session))
    , m_project(new EditorProject(scope, this))
{
    setObjectName(QStringLiteral("taskDetailPanel"));
    setAttribute(Qt::WA_StyledBackground, false);
    m_projects = scope.read(projectsProvider);
    m_allLabels = scope.read(labelsProvider);
    m_project->follow(m_session->projectId());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar());
    column->addWidget(line(this));
    m_body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);
    column->addWidget(m_body, 1);
    // The two-column form is built in place: its widgets are created where they stay,
    // since moving styled widgets to another parent restyles all of them.
    buildWideFrame();
    m_content = buildContentColumn(m_contentScroll->viewport());
    m_contentScroll->setWidget(m_content);
    m_meta = buildMetaColumn(m_metaScroll->viewport());
    m_metaScroll->setWidget(m_meta);
    // The columns are placed once the panel's width is known (its first resize):
    // placing them twice costs a full layout of every comment.

    TaskEditSession* core = m_session.get();
    connect(core, &TaskEditSession::workingCopyChanged, this, &TaskDetailPanel::refreshFromSession);
    connect(core, &TaskEditSession::storedRowChanged, this, &TaskDetailPanel::followStoredRow);
    connect(core, &TaskEditSession::readOnlyChanged, this, &TaskDetailPanel::refreshReadOnly);
    connect(core, &TaskEditSession::saveErrorChanged, this, [this] {
        m_saveError->setMessage(m_session->saveError().value_or(QString()));
        m_saveError->setVisible(m_session->saveError().has_value());
    });
    connect(core, &TaskEditSession::quickEditApplied, this, [this](const QString& message) { AppSnack::show(this, message); });
    connect(static_cast<LiveValueBase*>(m_projects.get()), &LiveValueBase::changed, this, &TaskDetailPanel::refreshProjects);
    connect(m_project, &EditorProject::changed, this, [this] {
        refreshProjects();
        m_eventCard->setTask(task(), m_project->isEvent());
    });
    connect(static_cast<LiveValueBase*>(m_allLabels.get()), &LiveValueBase::changed, this, &TaskDetailPanel::refreshLabels);
    qApp->installEventFilter(this);
    refreshFromSession();
    refreshReadOnly();
    // A session handed over from another view may hold a refusal already.
    m_saveError->setMessage(m_session->saveError().value_or(QString()));
    m_saveError->setVisible(m_session->saveError().has_value());
    QTimer::singleShot(0, this, [this] {
        if (!m_readOnly)
            m_title->setFocus(Qt::OtherFocusReason);
    });
}

const TaskEntry& TaskDetailPanel::task() const
{
    return m_session->task();
}

TaskDetailPanel::~TaskDetailPanel()
{
    qApp->removeEventFilter(this);
    // The session's own end writes what is still pending.
}

void TaskDetailPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followWidth();
}

void TaskDetailPanel::followWidth()
{
    if (width() >= kWideFrom) {
        arrange(true);
        return;
    }
    // A dialog passes through smaller widths while it sets itself up: switch to the
    // narrow form only if the width still asks for it once the loop is idle again.
    if (m_narrowCheckPending)
        return;
    m_narrowCheckPending = true;
    QMetaObject::invokeMethod(this, [this] {
        m_narrowCheckPending = false;
        if (isVisible())
            arrange(width() >= kWideFrom);
    }, Qt::QueuedConnection);
}

QSize TaskDetailPanel::sizeHint() const
{
    return {kMaxWidth, 720};
}

void TaskDetailPanel::followStoredRow()
{
    const TaskEntry& row = task();
    m_check->setChecked(row.isCompleted);
    m_check->setPriority(int(row.priority));
    m_checkList->setTask(row);
    m_assignee->setTask(row);
    m_eventCard->setTask(row, m_project->isEvent());
}

QWidget* TaskDetailPanel::buildTopBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(6);
    m_projectIcon = new AppIconView(AppIcon::Inbox, 16, AppColorToken::TextSecondary, bar);
    row->addWidget(m_projectIcon);
    m_projectName = new QLabel(bar);
    m_projectName->setObjectName(QStringLiteral("panelProjectName"));
    m_projectName->setFont(AppTextStyles::bodySmall().font);
    setLabelColour(m_projectName, AppColors::textSecondary());
    m_projectName->setMinimumWidth(40);
    row->addWidget(m_projectName, 1);
    m_moreButton = new AppIconButton(AppIcon::None, QStringLiteral("Еще"), bar);
    m_moreButton->setObjectName(QStringLiteral("panelMore"));
    auto* dots = new AppIconView(AppIcon::More, 20, AppColorToken::TextSecondary, m_moreButton);
    dots->move(8, 8);
    row->addWidget(m_moreButton);
    auto* close = new AppIconButton(AppIcon::Close, QStringLiteral("Закрыть"), bar);
    close->setObjectName(QStringLiteral("panelClose"));
    row->addWidget(close);
    connect(m_moreButton, &AppIconButton::clicked, this, &TaskDetailPanel::showMoreMenu);
    connect(close, &AppIconButton::clicked, this, &TaskDetailPanel::closeAndFlush);
    return bar;
}

QWidget* TaskDetailPanel::buildContentColumn(QWidget* parent)
{
    auto* content = new QWidget(parent);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    m_check = new RoundCheckBox(20, content);
    m_check->setObjectName(QStringLiteral("panelCheck"));
    m_check->setChecked(task().isCompleted);
    m_check->setPriority(int(task().priority));
    connect(m_check, &RoundCheckBox::clicked, this, [this](bool checked) { setCompleted(checked); });
    titleRow->addWidget(m_check, 0, Qt::AlignTop);
    m_title = new QuickAddTitleField(true, content);
    m_title->setObjectName(QStringLiteral("panelTitle"));
    m_title->setPlaceholderText(QStringLiteral("Название задачи"));
    QFont titleFont = AppTextStyles::pageTitle().font;
    titleFont.setPixelSize(AppTextStyles::scaled(20));
    m_title->setFont(titleFont);
    makeBareField(m_title, AppColors::textPrimary());
    m_title->setText(m_session->title());
    titleRow->addWidget(m_title, 1);
    column->addLayout(titleRow);
    m_note = new QPlainTextEdit(content);
    m_note->setObjectName(QStringLiteral("panelNote"));
    m_note->setPlaceholderText(QStringLiteral("Описание"));
    m_note->setFrameShape(QFrame::NoFrame);
    m_note->setFont(AppTextStyles::body().font);
    makeBareField(m_note, AppColors::textPrimary());
    m_note->setPlainText(m_session->note());
    m_note->setContentsMargins(34, 0, 0, 0);
    auto* noteRow = new QHBoxLayout;
    noteRow->setContentsMargins(34, 0, 0, 0);
    noteRow->addWidget(m_note);
    column->addLayout(noteRow);
    const auto fitNote = [this] {
        int wrapped = 0;
        for (QTextBlock block = m_note->document()->begin(); block.isValid(); block = block.next())
            wrapped += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
        const int lines = std::clamp(wrapped, 1, 6);
        m_note->setFixedHeight(QFontMetrics(m_note->font()).lineSpacing() * lines + 14);
    };
    fitNote();
    connect(m_note, &QPlainTextEdit::textChanged, this, fitNote);
    connect(m_note->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, fitNote);
    connect(m_title, &QuickAddTitleField::textChanged, this, [this] { m_session->setTitle(m_title->text()); });
    connect(m_title, &QuickAddTitleField::submitted, this, &TaskDetailPanel::closeAndFlush);
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] { m_session->setNote(m_note->toPlainText()); });
    m_note->installEventFilter(this);
    column->addSpacing(12);
    m_conflict = new TaskConflictBanner(m_scope, task().id, content);
    column->addWidget(m_conflict);
    column->addSpacing(m_conflict->isVisible() ? 12 : 0);
    m_eventCard = new TaskEventCard(content);
    m_eventCard->setObjectName(QStringLiteral("panelEventCard"));
    m_eventCard->setTask(task(), m_project->isEvent());
    m_eventCard->setOnEdit([this] { editEvent(); });
    column->addWidget(m_eventCard);
    m_saveError = new InlineError(QString(), content);
    m_saveError->setObjectName(QStringLiteral("panelSaveError"));
    m_saveError->hide();
    column->addWidget(m_saveError);
    column->addSpacing(12);
    m_checkList = new TaskCheckList(m_scope, task(), content);
    column->addWidget(m_checkList);
    // Switched off, the section is an empty box of no size.
    auto* attachments = new TaskAttachmentsSection(m_scope, task().id, task().projectId, kAttachmentsEnabled, content);
    if (kAttachmentsEnabled) {
        column->addSpacing(16);
        column->addWidget(attachments);
    } else {
        attachments->hide();
    }
    column->addSpacing(24);
    column->addWidget(line(content));
    column->addSpacing(12);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new AppIconView(AppIcon::Chat, 18, AppColorToken::TextSecondary, content));
    head->addWidget(new AppLabel(QStringLiteral("Комментарии"), AppTextStyles::sectionTitle(), content));
    head->addStretch();
    column->addLayout(head);
    column->addSpacing(8);
    m_comments = new TaskCommentList(m_scope, task().id, task().projectId, content);
    column->addWidget(m_comments);
    column->addSpacing(8);
    m_composer = new TaskCommentComposer(m_scope, task().id, task().projectId, content);
    column->addWidget(m_composer);
    column->addStretch();
    return content;
}

QWidget* TaskDetailPanel::buildMetaColumn(QWidget* parent)
{
    auto* meta = new QWidget(parent);
    meta->setObjectName(QStringLiteral("panelMeta"));
    auto* column = new QVBoxLayout(meta);
    column->setContentsMargins(16, 16, 16, 20);
    column->setSpacing(0);
    bool first = true;
    const auto entry = [&](const QString& heading, QWidget* row) {
        if (!first) {
            column->addSpacing(8);
            column->addWidget(line(meta, false, 0.6));
            column->addSpacing(7);
        }
        first = false;
        column->addWidget(sideLabel(heading, meta));
        column->addWidget(row);
    };
    const auto dropdown = [&](QComboBox*& box, AppIconView*& icon, const char* name) {
        auto* holder = new QWidget(meta);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(4, 0, 0, 0);
        row->setSpacing(8);
        icon = new AppIconView(AppIcon::Inbox, 17, AppColorToken::TextSecondary, holder);
        row->addWidget(icon);
        box = new QComboBox(holder);
        box->setObjectName(QLatin1String(name));
        box->setFont(AppTextStyles::body().font);
        box->setStyleSheet(comboStyle());
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(8);
        row->addWidget(box, 1);
        return holder;
    };
    AppIconView* projectIcon = nullptr;
    entry(QStringLiteral("Проект"), dropdown(m_projectBox, projectIcon, "panelProjectBox"));
    projectIcon->setObjectName(QStringLiteral("panelProjectBoxIcon"));
    // Only the user's own choice counts: filling or refilling the list never moves the task.
    connect(m_projectBox, &QComboBox::activated, this, [this](int index) {
        const QString id = m_projectBox->itemData(index).toString();
        m_session->setProjectId(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
        refreshProjects();
    });
    m_dueRow = new SideActionRow(AppIcon::Calendar, meta);
    m_dueRow->setObjectName(QStringLiteral("panelDueRow"));
    entry(QStringLiteral("Срок"), m_dueRow);
    connect(m_dueRow, &SideActionRow::tapped, this, [this] { pickDate(false); });
    connect(m_dueRow, &SideActionRow::cleared, this, [this] {
        m_session->setDueDate(std::nullopt);
        refreshFromSession();
    });
    m_deadlineRow = new SideActionRow(AppIcon::FlagCircle, meta);
    m_deadlineRow->setObjectName(QStringLiteral("panelDeadlineRow"));
    entry(QStringLiteral("Дедлайн"), m_deadlineRow);
    connect(m_deadlineRow, &SideActionRow::tapped, this, [this] { pickDate(true); });
    connect(m_deadlineRow, &SideActionRow::cleared, this, [this] {
        m_session->setDeadline(std::nullopt);
        refreshFromSession();
    });
    AppIconView* flag = nullptr;
    entry(QStringLiteral("Приоритет"), dropdown(m_priorityBox, flag, "panelPriorityBox"));
    flag->setIcon(AppIcon::Flag);
    flag->setObjectName(QStringLiteral("panelPriorityFlag"));
    for (const TaskPriority priority : {TaskPriority::P1, TaskPriority::P2, TaskPriority::P3, TaskPriority::P4})
        m_priorityBox->addItem(priorityLongLabel(priority), taskPriorityValue(priority));
    connect(m_priorityBox, &QComboBox::activated, this, [this](int index) {
        m_session->setPriority(taskPriorityFromValue(m_priorityBox->itemData(index).toInt()));
        refreshFromSession();
    });
    m_reminderRow = new SideActionRow(AppIcon::Bell, meta);
    m_reminderRow->setObjectName(QStringLiteral("panelReminderRow"));
    entry(QStringLiteral("Напоминание"), m_reminderRow);
    connect(m_reminderRow, &SideActionRow::tapped, this, &TaskDetailPanel::pickReminder);
    connect(m_reminderRow, &SideActionRow::cleared, this, [this] {
        m_session->setReminderAt(std::nullopt);
        refreshFromSession();
    });
    m_recurrenceRow = new SideActionRow(AppIcon::Repeat, meta);
    m_recurrenceRow->setObjectName(QStringLiteral("panelRecurrenceRow"));
    entry(QStringLiteral("Повтор"), m_recurrenceRow);
    connect(m_recurrenceRow, &SideActionRow::tapped, this, &TaskDetailPanel::pickRecurrence);
    connect(m_recurrenceRow, &SideActionRow::cleared, this, [this] {
        m_session->setRecurrenceRule(std::nullopt);
        refreshFromSession();
    });
    auto* labels = new QWidget(meta);
    auto* labelColumn = new QVBoxLayout(labels);
    labelColumn->setContentsMargins(0, 0, 0, 0);
    labelColumn->setSpacing(6);
    m_labelChips = new QWidget(labels);
    m_labelChips->setObjectName(QStringLiteral("panelLabelChips"));
    auto* wrap = new WrapLayout(m_labelChips, 6);
    wrap->setContentsMargins(0, 0, 0, 0);
    labelColumn->addWidget(m_labelChips);
    auto* inputRow = new QHBoxLayout;
    inputRow->setContentsMargins(4, 0, 0, 0);
    inputRow->setSpacing(8);
    inputRow->addWidget(new AppIconView(AppIcon::Tag, 17, AppColorToken::TextMuted, labels));
    m_labelInput = new QLineEdit(labels);
    m_labelInput->setObjectName(QStringLiteral("panelLabelInput"));
    m_labelInput->setPlaceholderText(QStringLiteral("Добавить метку"));
    m_labelInput->setFrame(false);
    m_labelInput->setFont(AppTextStyles::body().font);
    makeBareField(m_labelInput, AppColors::textPrimary());
    inputRow->addWidget(m_labelInput, 1);
    auto* addLabelButton = new AppIconButton(AppIcon::Plus, QStringLiteral("Добавить метку"), labels);
    addLabelButton->setFixedSize(28, 28);
    inputRow->addWidget(addLabelButton);
    labelColumn->addLayout(inputRow);
    entry(QStringLiteral("Метки"), labels);
    const auto add = [this] {
        addLabel(m_labelInput->text());
    };
    connect(addLabelButton, &AppIconButton::clicked, this, add);
    connect(m_labelInput, &QLineEdit::returnPressed, this, add);
    m_assignee = new TaskAssigneeRow(m_scope, task(), meta);
    entry(QStringLiteral("Ответственный"), m_assignee);
    column->addStretch();
    return meta;
}

void TaskDetailPanel::addLabel(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    if (const auto message = labelNameLimitMessage(trimmed)) {
        AppSnack::show(this, *message);
        return;
    }
    QStringList labels = m_session->labels();
    if (!labels.contains(trimmed))
        labels << trimmed;
    m_session->setLabels(labels);
    m_labelInput->clear();
    refreshLabels();
}

void TaskDetailPanel::buildWideFrame()
{
    m_wideRow = new QWidget(m_body);
    auto* layout = new QHBoxLayout(m_wideRow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_contentScroll = scroller(m_wideRow);
    layout->addWidget(m_contentScroll, 1);
    layout->addWidget(line(m_wideRow, true));
    // Painted, not styled: a style sheet here would restyle every row below it.
    auto* strip = new MetaStrip(m_wideRow);
    strip->setObjectName(QStringLiteral("panelMetaStrip"));
    strip->setFixedWidth(kMetaWidth);
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    m_metaScroll = scroller(strip);
    stripLayout->addWidget(m_metaScroll);
    layout->addWidget(strip);
    m_bodyLayout->addWidget(m_wideRow);
}

void TaskDetailPanel::arrange(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    if (!wide) {
        // The narrow form: one scrolling column. Moving the columns costs a restyle of
        // their widgets, so it is done only when a window is that narrow.
        m_contentScroll->takeWidget();
        m_metaScroll->takeWidget();
        if (!m_narrowScroll) {
            m_narrowStack = new QWidget;
            auto* layout = new QVBoxLayout(m_narrowStack);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            m_narrowScroll = scroller(m_body);
            m_narrowScroll->setWidget(m_narrowStack);
            m_bodyLayout->addWidget(m_narrowScroll);
        }
        auto* layout = static_cast<QVBoxLayout*>(m_narrowStack->layout());
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (item->widget() && item->widget() != m_content && item->widget() != m_meta)
                delete item->widget();
            delete item;
        }
        layout->addWidget(m_content);
        layout->addSpacing(16);
        layout->addWidget(line(m_narrowStack));
        layout->addSpacing(16);
        layout->addWidget(m_meta);
        m_content->show();
        m_meta->show();
        m_wideRow->hide();
        m_narrowScroll->show();
        return;
    }
    m_contentScroll->setWidget(m_content);
    m_metaScroll->setWidget(m_meta);
    m_content->show();
    m_meta->show();
    if (m_narrowScroll)
        m_narrowScroll->hide();
    m_wideRow->show();
}

void TaskDetailPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        followWidth();
}

void TaskDetailPanel::paintEvent(QPaintEvent*)
{
    if (!m_framed)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.setBrush(AppColors::bgElevated());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

void TaskDetailPanel::refreshFromSession()
{
    if (m_title->text() != m_session->title()) {
        const QSignalBlocker block(m_title);
        m_title->setText(m_session->title());
    }
    if (m_note->toPlainText() != m_session->note()) {
        const QSignalBlocker block(m_note);
        m_note->setPlainText(m_session->note());
    }
    const TaskPriority priority = m_session->priority();
    m_priorityBox->setCurrentIndex(int(priority));
    auto* flag = m_meta->findChild<AppIconView*>(QStringLiteral("panelPriorityFlag"));
    if (flag)
        flag->setColor(priorityColour(priority));
    m_dueRow->setDate(m_session->dueDate(), QStringLiteral("Добавить срок"));
    m_dueRow->setClearable(m_session->dueDate().has_value());
    m_deadlineRow->setDate(m_session->deadline(), QStringLiteral("Добавить дедлайн"));
    m_deadlineRow->setClearable(m_session->deadline().has_value());
    m_reminderRow->setDate(m_session->reminderAt(), QStringLiteral("Добавить напоминание"));
    m_reminderRow->setClearable(m_session->reminderAt().has_value());
    const bool repeats = normalizeRecurrenceRule(m_session->recurrenceRule()).has_value();
    m_recurrenceRow->setText(recurrenceRuleLabel(m_session->recurrenceRule()), repeats);
    m_recurrenceRow->setClearable(repeats);
    m_project->follow(m_session->projectId());
    refreshProjects();
    refreshLabels();
}

QString TaskDetailPanel::shownProjectName() const
{
    return m_projectName->text();
}

QString TaskDetailPanel::saveErrorText() const
{
    return m_saveError->isHidden() ? QString() : m_saveError->message();
}

void TaskDetailPanel::refreshProjects()
{
    const std::optional<QString>& current = m_session->projectId();
    const QList<ProjectEntry>* projects = dataOf<QList<ProjectEntry>>(m_projects);
    m_project->follow(current);
    m_projectName->setText(m_project->name());
    m_projectIcon->setIcon(current ? AppIcon::Tag : AppIcon::Inbox);
    auto* boxIcon = m_meta->findChild<AppIconView*>(QStringLiteral("panelProjectBoxIcon"));
    if (boxIcon)
        boxIcon->setIcon(current ? AppIcon::Tag : AppIcon::Inbox);
    const QSignalBlocker block(m_projectBox);
    m_projectBox->clear();
    m_projectBox->addItem(QStringLiteral("Входящие"), QString());
    int selected = 0;
    if (projects) {
        for (const ProjectEntry& project : *projects) {
            m_projectBox->addItem(project.name, project.id);
            if (current && project.id == *current)
                selected = m_projectBox->count() - 1;
        }
    }
    // An archived project is not listed, but it is still the task's project.
    if (current && selected == 0 && m_project->project()) {
        m_projectBox->addItem(m_project->name(), *current);
        selected = m_projectBox->count() - 1;
    }
    m_projectBox->setCurrentIndex(selected);
}

void TaskDetailPanel::refreshLabels()
{
    auto* layout = m_labelChips->layout();
    clearLayout(layout);
    const QList<LabelEntry>* labels = dataOf<QList<LabelEntry>>(m_allLabels);
    const QStringList chosen = m_session->labels();
    if (labels) {
        for (const LabelEntry& label : *labels) {
            auto* chip = new Chip(AppIcon::Tag, label.name, m_labelChips);
            chip->setObjectName(QStringLiteral("labelChip:") + label.name);
            chip->setSelected(chosen.contains(label.name));
            chip->setInteractive(!m_readOnly);
            layout->addWidget(chip);
            const QString name = label.name;
            connect(chip, &Chip::clicked, this, [this, name] {
                QStringList next = m_session->labels();
                if (!next.removeOne(name))
                    next << name;
                m_session->setLabels(next);
                QMetaObject::invokeMethod(this, &TaskDetailPanel::refreshLabels, Qt::QueuedConnection);
            });
        }
    }
    m_labelChips->setVisible(layout->count() > 0);
}

void TaskDetailPanel::refreshReadOnly()
{
    m_readOnly = m_session->isReadOnly();
    m_title->setReadOnly(m_readOnly);
    m_note->setReadOnly(m_readOnly);
    m_check->setEnabled(!m_readOnly);
    m_projectBox->setEnabled(!m_readOnly);
    m_priorityBox->setEnabled(!m_readOnly);
    for (SideActionRow* row : {m_dueRow, m_deadlineRow, m_reminderRow, m_recurrenceRow})
        row->setReadOnly(m_readOnly);
    m_labelInput->setEnabled(!m_readOnly);
    m_labelInput->parentWidget()->findChild<AppIconButton*>()->setEnabled(!m_readOnly);
    m_checkList->setReadOnly(m_readOnly);
    m_assignee->setReadOnly(m_readOnly);
    refreshFromSession();
}

bool TaskDetailPanel::isTopmost() const
{
    if (QApplication::activePopupWidget())
        return false;
    const auto layers = window()->findChildren<ModalLayer*>();
    QWidget* top = nullptr;
    for (ModalLayer* layer : layers) {
        if (layer->isVisible())
            top = layer;
    }
    return top ? top->isAncestorOf(this) : true;
}

bool TaskDetailPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_closing)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isEnter(key))
        return QWidget::eventFilter(watched, event);
    auto* target = qobject_cast<QWidget*>(watched);
    const bool inside = target && (target == this || isAncestorOf(target));
    // The comment, subtask and label fields inside the panel keep their own Enter
    // (with or without Control): an unsent comment is sent, not dropped by a close.
    const bool ownField = target == m_note || target == m_title || m_title->isAncestorOf(target);
    const bool otherField = inside && !ownField
        && (qobject_cast<QPlainTextEdit*>(target) || qobject_cast<QLineEdit*>(target) || qobject_cast<QTextEdit*>(target));
    if (otherField)
        return QWidget::eventFilter(watched, event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && target && target->window() == window() && isVisible() && isTopmost()) {
        QMetaObject::invokeMethod(this, &TaskDetailPanel::closeAndFlush, Qt::QueuedConnection);
        return true;
    }
    // A plain Enter in the note ends editing like Enter anywhere else in the panel.
    if (watched == m_note && mods == Qt::NoModifier && inside) {
        QMetaObject::invokeMethod(this, &TaskDetailPanel::closeAndFlush, Qt::QueuedConnection);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TaskDetailPanel::closeAndFlush()
{
    if (m_closing)
        return;
    if (!m_session->closeAndFlush())
        return;
    close();
}

bool TaskDetailPanel::allowDismissal()
{
    if (m_closing || m_session->saveNow())
        return true;
    // The message stands under the note; the snack says why the dialog stays.
    AppSnack::show(this, m_session->saveError().value_or(TaskEditSession::kGenericSaveError));
    return false;
}

void TaskDetailPanel::storeOnDismissal()
{
    m_session->finalSave();
}

void TaskDetailPanel::close()
{
    if (m_closing)
        return;
    m_closing = true;
    if (m_onClose)
        m_onClose();
}

void TaskDetailPanel::setCompleted(bool done)
{
    if (!done) {
        reopenFromEditor(this, m_scope, task().id);
        return;
    }
    // The edits go first; a refused save keeps the panel open with its message.
    if (!m_session->flushBeforeCompletion()) {
        m_check->setChecked(false);
        return;
    }
    completeFromEditor(this, m_scope, task().id);
    close();
}

void TaskDetailPanel::showMoreMenu()
{
    QMenu menu;
    styleEditorMenu(menu);
    menu.setMinimumWidth(280);
    QAction* duplicate = menu.addAction(appQIcon(AppIcon::Copy, AppColors::textSecondary()), QStringLiteral("Дублировать"));
    QAction* copy = menu.addAction(appQIcon(AppIcon::Link, AppColors::textSecondary()), QStringLiteral("Скопировать ссылку на задачу"));
    QAction* archive = menu.addAction(appQIcon(AppIcon::Archive, AppColors::textSecondary()), QStringLiteral("Архивировать"));
    menu.addSeparator();
    QAction* remove = menu.addAction(appQIcon(AppIcon::Delete, AppColors::danger()), QStringLiteral("Удалить"));
    duplicate->setEnabled(!m_readOnly);
    archive->setEnabled(!m_readOnly);
    remove->setEnabled(!m_readOnly);
    const QPoint anchor = m_moreButton->mapToGlobal(QPoint(m_moreButton->width(), m_moreButton->height()));
    QAction* chosen = execPopupMenu(menu, this, anchor - QPoint(280, 0));
    QPointer<TaskDetailPanel> self(this);
    if (!chosen || !self)
        return;
    const TaskEntry row = task();
    if (chosen == duplicate) {
        // A copy of what the user sees: a refused save keeps the panel with its message.
        if (!m_session->saveNow())
            return;
        const QString copyId = taskEditorActions(this, m_scope).duplicateWithToast(task());
        if (!self || copyId.isEmpty())
            return;
        auto navigate = m_hooks.navigate;
        close();
        if (navigate)
            navigate(QStringLiteral("/task/") + copyId);
    } else if (chosen == copy) {
        taskEditorActions(this, m_scope, m_hooks.webAppBaseUrl).copyTaskLink(row);
    } else if (chosen == archive) {
        taskEditorActions(this, m_scope).archiveWithUndo(row);
        close();
    } else if (chosen == remove) {
        taskEditorActions(this, m_scope).deleteWithToast(row);
        close();
    }
}

void TaskDetailPanel::editEvent()
{
    const auto environment = taskViewEnvironment(m_scope);
    const auto& project = m_project->project();
    if (!environment->editEvent || !project || m_readOnly)
        return;
    environment->editEvent(this, project->id, project->name, task());
}

void TaskDetailPanel::pickDate(bool deadline)
{
    const std::optional<QDateTime> current = deadline ? m_session->deadline() : m_session->dueDate();
    showRescheduleSheet(this, m_scope,
                        {current, true,
                         deadline ? QStringLiteral("Дедлайн") : QStringLiteral("Срок")},
                        [this, deadline](std::optional<RescheduleResult> result) {
                            if (!result)
                                return;
                            if (deadline)
                                m_session->setDeadline(result->date);
                            else
                                m_session->setDueDate(result->date);
                            refreshFromSession();
                        });
}

void TaskDetailPanel::pickReminder()
{
    const auto settings = m_scope.read(appSettingsProvider);
    const std::optional<int> minutes = settings->value().hasData()
        ? std::optional<int>(settings->value().value().defaultReminderMinutes)
        : std::nullopt;
    showReminderPicker(this, this, reminderDefaultTimeOfDay(minutes), [this](const QDateTime& at) {
        m_session->setReminderAt(at);
        refreshFromSession();
    });
}

void TaskDetailPanel::pickRecurrence()
{
    showRecurrencePicker(this, this, m_session->recurrenceRule(), [this](const RecurrencePickResult& result) {
        m_session->setRecurrenceRule(result.rule);
        refreshFromSession();
    });
}

} // namespace korvane
