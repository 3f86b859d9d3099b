/*
 * Builds the settings block for default values: first weekday, priority, reminder time, quick-add
 * project and two list switches. User input goes from a control through runUserWrite to the
 * settings controller, and the controls get their values back in the single onSettings listener at
 * the end. The project field has two sources, the live project list and the stored id, so either
 * one changing rebuilds it through showProject. Values that handlers need later, the reminder
 * minutes and the stored project id, live in shared pointers because the handlers run long after
 * addDefaultsSection has returned.
 */
#include "database/daos/project_dao.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/domain/settings_choice.h"
#include "features/settings/presentation/settings_card.h"
#include "features/settings/presentation/settings_dropdown.h"
#include "features/settings/presentation/settings_row.h"
#include "features/settings/presentation/settings_sections.h"
#include "shared/widgets/user_write.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/domain/task_priority.h"
#include "database/database_providers.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/best_effort.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/time_picker_dialog.h"

#include <QVBoxLayout>

namespace korvane {

namespace {

// "Входящие" first, then the active projects; a default that is not among them
// (archived or deleted) is the inbox, which quick add then uses.
QList<DropdownItem> projectItems(const QList<ProjectEntry>& projects)
{
    // The inbox entry carries a null id, the same value shownProjectId returns when no listed
    // project matches, so that result selects this entry.
    QList<DropdownItem> items{{QStringLiteral("Входящие"), QString()}};
    for (const ProjectEntry& project : projects)
        items.append({project.name, project.id});
    return items;
}

// Returns the stored id just when it belongs to a listed project. With projects A and B, a stored
// B gives B, while a stored C or no stored id gives the null id of the inbox entry. The stored
// setting itself is not changed.
QString shownProjectId(const QList<ProjectEntry>& projects, const std::optional<QString>& stored)
{
    if (!stored)
        return {};
    for (const ProjectEntry& project : projects) {
        if (project.id == *stored)
            return project.id;
    }
    return {};
}

} // namespace

void addDefaultsSection(SettingsCard& card, SettingsPageContext& context)
{
    ProviderScope& scope = context.scope;
    auto controller = scope.read(settingsControllerProvider);
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* firstDay = new SettingsDropdown(QStringLiteral("Первый день недели"), AppIcon::Week, block);
    firstDay->setObjectName(QStringLiteral("firstDayDropdown"));
    // The dropdown is also the context object of its connection, so the handler is disconnected
    // when the dropdown is destroyed and its captured pointer is not used after that.
    QObject::connect(firstDay, &SettingsDropdown::chosen, firstDay, [firstDay, controller](const QVariant& value) {
        runUserWrite(firstDay, [&] { controller->setFirstDayOfWeek(value.toInt()); });
    });
    column->addWidget(firstDay);

    auto* priority = new SettingsDropdown(QStringLiteral("Приоритет по умолчанию"), AppIcon::Flag, block);
    priority->setObjectName(QStringLiteral("defaultPriorityDropdown"));
    QObject::connect(priority, &SettingsDropdown::chosen, priority, [priority, controller](const QVariant& value) {
        runUserWrite(priority, [&] { controller->setDefaultPriority(TaskPriority(value.toInt())); });
    });
    column->addWidget(priority);

    auto* reminder = new SettingsRow(AppIcon::Alarm, QStringLiteral("Время напоминания по умолчанию"),
                                     QStringLiteral("Подставляется при выборе напоминания."), block);
    reminder->setObjectName(QStringLiteral("defaultReminderRow"));
    AppTextStyle timeStyle = AppTextStyles::body();
    timeStyle.font.setWeight(QFont::DemiBold);
    auto* time = new AppLabel(QString(), timeStyle, reminder);
    time->setObjectName(QStringLiteral("defaultReminderTime"));
    time->setTone(AppColorToken::Accent);
    reminder->setTrailing(time);
    // Starts from the default of a fresh AppSettings and is overwritten by the settings listener
    // below, so the picker opens at the current stored time rather than the one known when the row
    // was built.
    auto minutes = std::make_shared<int>(AppSettings{}.defaultReminderMinutes);
    QObject::connect(reminder, &SettingsRow::activated, reminder, [reminder, controller, minutes] {
        // Negative minutes open the picker at 00:00. The hour wraps at 24 because QTime accepts
        // hours 0 to 23: 545 gives 09:05, and 1440 gives 00:00.
        const int stored = std::max(*minutes, 0);
        showTimePickerDialog(reminder, QTime(stored / 60 % 24, stored % 60),
                             QStringLiteral("Время напоминания по умолчанию"))
            ->onFinished(reminder, [reminder, controller](const QVariant& result) {
                const QTime picked = result.toTime();
                // A result that holds no time converts to an invalid QTime, and the stored
                // reminder is then left as it is.
                if (!picked.isValid())
                    return;
                // The reverse of the split above: 09:05 is saved as 9 * 60 + 5 = 545.
                runUserWrite(reminder,
                                 [&] { controller->setDefaultReminderMinutes(picked.hour() * 60 + picked.minute()); });
            });
    });
    column->addWidget(reminder);

    auto* project = new SettingsDropdown(QStringLiteral("Проект по умолчанию для быстрого добавления"), AppIcon::Inbox,
                                         block);
    project->setObjectName(QStringLiteral("defaultProjectDropdown"));
    QObject::connect(project, &SettingsDropdown::chosen, project, [project, controller](const QVariant& value) {
        runUserWrite(project, [&] { controller->setDefaultQuickAddProjectId(value.toString()); });
    });
    column->addWidget(project);

    auto* showCompleted = new SettingsSwitchRow(
        AppIcon::CheckCircleOutline, QStringLiteral("Показывать выполненные"),
        QStringLiteral("Включает выполненные задачи в списках по умолчанию. Отдельная настройка вида имеет приоритет."), block);
    showCompleted->setObjectName(QStringLiteral("showCompletedSwitch"));
    QObject::connect(showCompleted, &SettingsSwitchRow::toggleRequested, showCompleted, [showCompleted, controller](bool on) {
        runUserWrite(showCompleted, [&] { controller->setDefaultShowCompleted(on); });
    });
    column->addWidget(showCompleted);

    auto* hideOthers = new SettingsSwitchRow(
        AppIcon::People, QStringLiteral("Скрывать задачи, назначенные другим"),
        QStringLiteral("Во «Входящих», «Сегодня», «Предстоящем» и виджете видны только ваши и неназначенные задачи. В "
                       "самом проекте видны задачи всех участников."),
        block);
    hideOthers->setObjectName(QStringLiteral("hideOthersSwitch"));
    // The scope is captured by reference, so it has to outlive this switch.
    QObject::connect(hideOthers, &SettingsSwitchRow::toggleRequested, hideOthers, [hideOthers, controller, &scope](bool on) {
        // Notifications are synchronised after a successful write; when the write fails, the
        // alerts stay as planned. The sync is best effort, separate from the saving of the
        // setting.
        if (!runUserWrite(hideOthers, [&] { controller->setHideOthersTasks(on); }))
            return;
        tryBestEffortSync([&] { scope.read(taskControllerProvider)->syncNotifications(); });
    });
    column->addWidget(hideOthers);

    // The project list and the settings both decide what the project field shows.
    auto projects = scope.read(projectDaoProvider)->watchActiveProjects();
    // Last stored project id, kept so that a change of the project list can redo the selection
    // without waiting for new settings.
    auto state = std::make_shared<std::optional<QString>>();
    auto showProject = [project, projects, state] {
        // While the query has no data the list counts as empty, so the field offers just the
        // inbox; the next change of the query fills it in and selects the stored project if it is
        // there.
        const QList<ProjectEntry> list = projects->value().hasData() ? projects->value().value() : QList<ProjectEntry>{};
        project->setItems(projectItems(list), shownProjectId(list, *state));
    };
    QObject::connect(projects.get(), &LiveQueryBase::changed, project, showProject);
    context.keep(projects);
    // Captures copies of the widget pointers and shared pointers, since the locals are gone when
    // later settings arrive. Items are set together with the selected value.
    context.onSettings([=](const AppSettings& settings) {
        // The choices are computed from the stored day, so they are rebuilt for each settings
        // value instead of once at creation.
        firstDay->setItems(dropdownItems(firstDayOfWeekChoices(settings.firstDayOfWeek)), settings.firstDayOfWeek);
        QList<DropdownItem> priorities;
        for (TaskPriority level : {TaskPriority::P1, TaskPriority::P2, TaskPriority::P3, TaskPriority::P4})
            priorities.append({taskPriorityLabel(level), int(level)});
        priority->setItems(priorities, int(settings.defaultPriority));
        *minutes = settings.defaultReminderMinutes;
        time->setText(minutesOfDayLabel(settings.defaultReminderMinutes));
        *state = settings.defaultQuickAddProjectId;
        // Must follow the assignment to *state, because showProject reads the stored id from
        // there.
        showProject();
        showCompleted->setOn(settings.defaultShowCompleted);
        hideOthers->setOn(settings.hideOthersTasks);
    });
    card.addChild(block);
}

} // namespace korvane
