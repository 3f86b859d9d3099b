/*
 * Builds the column of task fields beside the main content and connects each to the working copy
 * in a TaskEditSession. Choices in the drop-downs, date rows and pickers are written to the
 * session and announced with edited(); label changes go to setLabels() and redraw the chips. The
 * way back is separate: showWorkingCopy() fills the priority, dates, recurrence and labels,
 * refreshProjects() fills the project box, and followStoredRow() updates the assignee. Projects
 * and labels come from live values, whose changed signals run the matching refresh again.
 */
#include "features/tasks/presentation/task_panel_meta.h"

#include "database/live_query.h"
#include "features/labels/application/label_providers.h"
#include "features/projects/application/project_providers.h"
#include "features/settings/application/settings_providers.h"
#include "features/tasks/application/task_edit_session.h"
#include "features/tasks/domain/recurrence_pattern.h"
#include "features/tasks/domain/reminder_presets.h"
#include "features/tasks/domain/task_input_limits.h"
#include "features/tasks/presentation/editor_look.h"
#include "features/tasks/presentation/editor_project.h"
#include "features/tasks/presentation/recurrence_picker.h"
#include "features/tasks/presentation/reminder_picker.h"
#include "features/tasks/presentation/reschedule_sheet.h"
#include "features/tasks/presentation/side_rows.h"
#include "features/tasks/presentation/task_assignee_row.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/combo_items.h"
#include "shared/widgets/keyed_widgets.h"
#include "shared/widgets/wrap_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace korvane {

namespace {

// The colours are read when this is called and become fixed text in the style sheet. %1 appears
// twice, so the box and its pop-up list share one text colour.
QString metaComboStyle()
{
    return QStringLiteral("QComboBox { border: none; background: transparent; color: %1; padding: 2px 2px; }"
                          "QComboBox::drop-down { border: none; width: 18px; }"
                          "QComboBox QAbstractItemView { background: %2; color: %1; border: 1px solid %3; border-radius: 8px; selection-background-color: %4; }")
        .arg(AppColors::textPrimary().name(), AppColors::bgElevated().name(), AppColors::borderMuted().name(),
             AppColors::surfaceHover().name());
}

// Gives the data of a live value, or null when there is no source or its data has not arrived. The
// pointer to void carries no type, so T has to be exactly the type the provider holds; a wrong T
// still compiles. The result points into the live value itself, so use it at once and do not keep
// it.
template<typename T>
const T* liveDataOf(const std::shared_ptr<void>& source)
{
    auto* live = static_cast<LiveValue<T>*>(source.get());
    return live && live->value().hasData() ? &live->value().value() : nullptr;
}

} // namespace

// Defined here because KeyedWidgets is a complete type in this file, which the unique_ptr holding
// the chip list needs in order to delete it.
TaskPanelMeta::~TaskPanelMeta() = default;

TaskPanelMeta::TaskPanelMeta(ProviderScope& scope, TaskEditSession& session, EditorProject& project, QWidget* host,
                             QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_session(session)
    , m_project(project)
    , m_host(host)
{
    setObjectName(QStringLiteral("panelMeta"));
    // Both live values are kept in members, so they stay alive as long as the widget listens to
    // their changed signals.
    m_projects = scope.read(projectsProvider);
    m_allLabels = scope.read(labelsProvider);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 20);
    column->setSpacing(0);
    bool first = true;
    // Adds a heading and its row, with a divider above every entry but the first. Entries appear
    // in the order of the calls.
    const auto entry = [&](const QString& heading, QWidget* row) {
        if (!first) {
            column->addSpacing(8);
            column->addWidget(editorDivider(this, false, 0.6));
            column->addSpacing(7);
        }
        first = false;
        column->addWidget(sideLabel(heading, this));
        column->addWidget(row);
    };
    // dropdown() sets m_projectBox and m_projectIcon through its reference parameters, so neither
    // may be used before this call.
    entry(QStringLiteral("Проект"), dropdown(m_projectBox, m_projectIcon, "panelProjectBox"));
    m_projectIcon->setObjectName(QStringLiteral("panelProjectBoxIcon"));
    // Only the user's own choice counts: filling or refilling the list never moves the task.
    connect(m_projectBox, &QComboBox::activated, this, [this](int index) {
        // The entry for no project carries an empty id, which becomes nullopt here; any other id
        // is stored as it is.
        const QString id = m_projectBox->itemData(index).toString();
        m_session.setProjectId(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
        Q_EMIT edited();
    });
    m_dueRow = new SideActionRow(AppIcon::Calendar, this);
    m_dueRow->setObjectName(QStringLiteral("panelDueRow"));
    entry(QStringLiteral("Срок"), m_dueRow);
    // The due date and the deadline share one picker method; false stands for the due date and
    // true for the deadline.
    connect(m_dueRow, &SideActionRow::tapped, this, [this] { pickDate(false); });
    // Clearing only changes the session and emits edited(). The row's date and its clear button
    // are set in showWorkingCopy(), as for the other rows below.
    connect(m_dueRow, &SideActionRow::cleared, this, [this] {
        m_session.setDueDate(std::nullopt);
        Q_EMIT edited();
    });
    m_deadlineRow = new SideActionRow(AppIcon::FlagCircle, this);
    m_deadlineRow->setObjectName(QStringLiteral("panelDeadlineRow"));
    entry(QStringLiteral("Дедлайн"), m_deadlineRow);
    connect(m_deadlineRow, &SideActionRow::tapped, this, [this] { pickDate(true); });
    connect(m_deadlineRow, &SideActionRow::cleared, this, [this] {
        m_session.setDeadline(std::nullopt);
        Q_EMIT edited();
    });
    entry(QStringLiteral("Приоритет"), dropdown(m_priorityBox, m_priorityFlag, "panelPriorityBox"));
    m_priorityFlag->setIcon(AppIcon::Flag);
    m_priorityFlag->setObjectName(QStringLiteral("panelPriorityFlag"));
    // showWorkingCopy() selects an entry by int(priority), so the order here has to match the
    // enum's values. The number stored with each entry is used only to read the choice back.
    for (const TaskPriority priority : {TaskPriority::P1, TaskPriority::P2, TaskPriority::P3, TaskPriority::P4})
        m_priorityBox->addItem(priorityLongLabel(priority), taskPriorityValue(priority));
    // activated comes only from the user, so selecting an entry in showWorkingCopy() is not
    // reported as an edit.
    connect(m_priorityBox, &QComboBox::activated, this, [this](int index) {
        m_session.setPriority(taskPriorityFromValue(m_priorityBox->itemData(index).toInt()));
        Q_EMIT edited();
    });
    m_reminderRow = new SideActionRow(AppIcon::Bell, this);
    m_reminderRow->setObjectName(QStringLiteral("panelReminderRow"));
    entry(QStringLiteral("Напоминание"), m_reminderRow);
    connect(m_reminderRow, &SideActionRow::tapped, this, &TaskPanelMeta::pickReminder);
    connect(m_reminderRow, &SideActionRow::cleared, this, [this] {
        m_session.setReminderAt(std::nullopt);
        Q_EMIT edited();
    });
    m_recurrenceRow = new SideActionRow(AppIcon::Repeat, this);
    m_recurrenceRow->setObjectName(QStringLiteral("panelRecurrenceRow"));
    entry(QStringLiteral("Повтор"), m_recurrenceRow);
    connect(m_recurrenceRow, &SideActionRow::tapped, this, &TaskPanelMeta::pickRecurrence);
    connect(m_recurrenceRow, &SideActionRow::cleared, this, [this] {
        m_session.setRecurrenceRule(std::nullopt);
        Q_EMIT edited();
    });
    entry(QStringLiteral("Метки"), buildLabels());
    m_assignee = new TaskAssigneeRow(m_scope, m_session.task(), this);
    entry(QStringLiteral("Ответственный"), m_assignee);
    column->addStretch();
    // The lists can arrive or change after the panel is built; each change rebuilds the entries
    // from the live data and the session's current choice.
    connect(static_cast<LiveValueBase*>(m_projects.get()), &LiveValueBase::changed, this, &TaskPanelMeta::refreshProjects);
    connect(static_cast<LiveValueBase*>(m_allLabels.get()), &LiveValueBase::changed, this, &TaskPanelMeta::refreshLabels);
}

// Returns the holder to place in the column and hands back the box and icon through the
// references. The icon given here is only a start: the priority entry replaces it at once, the
// project entry in refreshProjects().
QWidget* TaskPanelMeta::dropdown(QComboBox*& box, AppIconView*& icon, const char* name)
{
    auto* holder = new QWidget(this);
    // The box takes its font and style from its holder as it is made: either set on a
    // combo box afterwards builds its whole pop-up list at once.
    holder->setFont(AppTextStyles::body().font);
    holder->setStyleSheet(metaComboStyle());
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(8);
    icon = new AppIconView(AppIcon::Inbox, 17, AppColorToken::TextSecondary, holder);
    row->addWidget(icon);
    box = new QComboBox(holder);
    box->setObjectName(QLatin1String(name));
    // The preferred width comes from eight characters plus the icon, not from the longest entry,
    // so a long project name does not widen the column.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    row->addWidget(box, 1);
    return holder;
}

QWidget* TaskPanelMeta::buildLabels()
{
    auto* labels = new QWidget(this);
    auto* labelColumn = new QVBoxLayout(labels);
    labelColumn->setContentsMargins(0, 0, 0, 0);
    labelColumn->setSpacing(6);
    m_labelChips = new QWidget(labels);
    m_labelChips->setObjectName(QStringLiteral("panelLabelChips"));
    auto* wrap = new WrapLayout(m_labelChips, 6);
    wrap->setContentsMargins(0, 0, 0, 0);
    // The chips are laid out by the wrap layout but managed by this list, which refreshLabels()
    // hands the whole set each time.
    m_labelChipList = std::make_unique<KeyedWidgets>(wrap);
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
    m_addLabelButton = addLabelButton;
    inputRow->addWidget(addLabelButton);
    labelColumn->addLayout(inputRow);
    // One handler serves the plus button and Enter in the field, so both follow the same checks in
    // addLabel().
    const auto add = [this] {
        addLabel(m_labelInput->text());
    };
    connect(addLabelButton, &AppIconButton::clicked, this, add);
    connect(m_labelInput, &QLineEdit::returnPressed, this, add);
    return labels;
}

// Adds a typed label to the working copy. Blank text is ignored, and a name over the limit shows a
// message and stays in the field to be corrected. Spaces at the ends are cut first, so " дом "
// matches an existing "дом"; the comparison heeds case, so "Дом" would be a second label. A name
// already chosen changes nothing but still clears the field.
void TaskPanelMeta::addLabel(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    if (const auto message = labelNameLimitMessage(trimmed)) {
        AppSnack::show(m_host, *message);
        return;
    }
    QStringList labels = m_session.labels();
    if (!labels.contains(trimmed))
        labels << trimmed;
    m_session.setLabels(labels);
    m_labelInput->clear();
    refreshLabels();
}

// Shows the session's values in the fields. The project box is not among them: refreshProjects()
// fills it.
void TaskPanelMeta::showWorkingCopy()
{
    const TaskPriority priority = m_session.priority();
    m_priorityBox->setCurrentIndex(int(priority));
    m_priorityFlag->setColor(priorityColour(priority));
    m_dueRow->setDate(m_session.dueDate(), QStringLiteral("Добавить срок"));
    m_dueRow->setClearable(m_session.dueDate().has_value());
    m_deadlineRow->setDate(m_session.deadline(), QStringLiteral("Добавить дедлайн"));
    m_deadlineRow->setClearable(m_session.deadline().has_value());
    m_reminderRow->setDate(m_session.reminderAt(), QStringLiteral("Добавить напоминание"));
    m_reminderRow->setClearable(m_session.reminderAt().has_value());
    // A rule counts as repeating only if it can be normalized. One that cannot is shown as not set
    // and offers no clear button, the same as no rule at all.
    const bool repeats = normalizeRecurrenceRule(m_session.recurrenceRule()).has_value();
    m_recurrenceRow->setText(recurrenceRuleLabel(m_session.recurrenceRule()), repeats);
    m_recurrenceRow->setClearable(repeats);
    refreshLabels();
}

// Rebuilds the project list around the working copy's project, not the stored one, so a choice not
// yet saved survives a change of the live list.
void TaskPanelMeta::refreshProjects()
{
    const std::optional<QString>& current = m_session.projectId();
    const QList<ProjectEntry>* projects = liveDataOf<QList<ProjectEntry>>(m_projects);
    m_projectIcon->setIcon(current ? AppIcon::Folder : AppIcon::Inbox);
    QList<ComboItem> items{{QStringLiteral("Входящие"), QString()}};
    // Entry 0 stands for no project, so a selected value of 0 after the loop also means that the
    // task's project was not found. With projects A, B and C and B current, the list holds three
    // entries when B is added, and selected becomes 2.
    int selected = 0;
    if (projects) {
        for (const ProjectEntry& project : *projects) {
            items.append({project.name, project.id});
            if (current && project.id == *current)
                selected = int(items.size()) - 1;
        }
    }
    // An archived project is not listed, but it is still the task's project.
    if (current && selected == 0 && m_project.project()) {
        // This also covers the time before the live list has data, when no project can match. With
        // three listed projects the extra one is the fifth entry, so selected is 4.
        items.append({m_project.name(), *current});
        selected = int(items.size()) - 1;
    }
    showComboItems(m_projectBox, items, selected);
}

// Describes one chip for each label in the live list and lets m_labelChipList bring the widgets in
// line. A chosen name that the live list does not hold gets no chip until the list gains it.
void TaskPanelMeta::refreshLabels()
{
    const QList<LabelEntry>* labels = liveDataOf<QList<LabelEntry>>(m_allLabels);
    const QStringList chosen = m_session.labels();
    QList<KeyedWidget> chips;
    if (labels) {
        for (const LabelEntry& label : *labels) {
            const bool selected = chosen.contains(label.name);
            const bool interactive = !m_readOnly;
            // Captures copies, since the function is handed over in the list and must not refer to
            // the loop's variables.
            const auto update = [label, selected, interactive](QWidget* widget) {
                auto* chip = static_cast<Chip*>(widget);
                chip->setObjectName(QStringLiteral("labelChip:") + label.name);
                chip->setText(label.name);
                chip->setSelected(selected);
                chip->setInteractive(interactive);
            };
            const auto make = [this, update] {
                auto* chip = new Chip(AppIcon::Tag, QString(), m_labelChips);
                update(chip);
                // The chip's own text: a renamed label keeps its chip.
                connect(chip, &Chip::clicked, this, [this, chip] {
                    // A click toggles the label: with a and b chosen, clicking b leaves a, and
                    // clicking c then gives a and c. The session is read at the click, so choices
                    // made since the chip was built are kept.
                    QStringList next = m_session.labels();
                    if (!next.removeOne(chip->text()))
                        next << chip->text();
                    m_session.setLabels(next);
                    // Queued so that the chips are refreshed after the click has been fully
                    // delivered, not while the clicked chip is still emitting its signal.
                    QMetaObject::invokeMethod(this, &TaskPanelMeta::refreshLabels, Qt::QueuedConnection);
                });
                return chip;
            };
            // The key is the label's id, which a rename does not change. The values beside it are
            // the ones update puts on the chip, so anything new that update shows belongs there
            // too.
            chips.append({label.id, QVariantList{label.name, selected, interactive}, make, update});
        }
    }
    m_labelChipList->show(chips);
    // With no labels the strip is hidden, so it leaves no gap above the input.
    m_labelChips->setVisible(!chips.isEmpty());
}

// Only the assignee follows the stored row here; the other fields show the working copy.
void TaskPanelMeta::followStoredRow()
{
    m_assignee->setTask(m_session.task());
}

// The chips are not touched here: they take up m_readOnly at the next refreshLabels(), such as the
// one showWorkingCopy() runs.
void TaskPanelMeta::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_projectBox->setEnabled(!readOnly);
    m_priorityBox->setEnabled(!readOnly);
    for (SideActionRow* row : {m_dueRow, m_deadlineRow, m_reminderRow, m_recurrenceRow})
        row->setReadOnly(readOnly);
    m_labelInput->setEnabled(!readOnly);
    m_addLabelButton->setEnabled(!readOnly);
    m_assignee->setReadOnly(readOnly);
}

// Opens the sheet at the current value of the chosen field. No result leaves the session as it was
// and emits nothing; otherwise the result's date goes to the same field, which the callback
// remembers through its copy of deadline.
void TaskPanelMeta::pickDate(bool deadline)
{
    const std::optional<QDateTime> current = deadline ? m_session.deadline() : m_session.dueDate();
    showRescheduleSheet(m_host, m_scope,
                        {current, true,
                         deadline ? QStringLiteral("Дедлайн") : QStringLiteral("Срок")},
                        [this, deadline](std::optional<RescheduleResult> result) {
                            if (!result)
                                return;
                            if (deadline)
                                m_session.setDeadline(result->date);
                            else
                                m_session.setDueDate(result->date);
                            Q_EMIT edited();
                        });
}

// The picker is given the default time of day, not the reminder already set. The session changes
// only when the picker calls back.
void TaskPanelMeta::pickReminder()
{
    showReminderPicker(m_host, this, reminderDefaultTimeOfDay(defaultReminderMinutes(m_scope)), [this](const QDateTime& at) {
        m_session.setReminderAt(at);
        Q_EMIT edited();
    });
}

// The picker gets the current rule as the session holds it, and the picked rule is stored as it
// comes; whether it counts as repeating is decided in showWorkingCopy().
void TaskPanelMeta::pickRecurrence()
{
    showRecurrencePicker(m_host, this, m_session.recurrenceRule(), [this](const RecurrencePickResult& result) {
        m_session.setRecurrenceRule(result.rule);
        Q_EMIT edited();
    });
}

} // namespace korvane
