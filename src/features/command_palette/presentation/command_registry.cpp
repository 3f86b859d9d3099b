/*
 * Builds the palette rows whose ids and titles are fixed, each with a run callback and no subpage.
 * buildStaticCommands lists the task and project actions, then the main pages, then the theme
 * switch; buildInboxNavigationCommands returns two further pages as a list of its own. Page rows
 * come from navCommand, which takes its callback from goTo. Building runs none of the callbacks:
 * they hold copies of what they need from the PaletteHost. The overdue tasks and theme mode are
 * fixed at that moment too, so a change in either shows up only after the list is built again.
 */
#include "features/command_palette/presentation/command_registry.h"

#include "shared/util/local_date_time.h"

namespace korvane {

namespace {

// Copies just the navigate function and the path, so the callback does not depend on the host
// reference staying alive. The check matters because calling an empty std::function throws; a host
// without navigate gets a row that does nothing.
std::function<void()> goTo(const PaletteHost& host, const QString& path)
{
    return [navigate = host.navigate, path] {
        if (navigate)
            navigate(path);
    };
}

// The row is listed even when nothing is overdue. Its title does not depend on the list, and the
// empty case is answered when the command runs.
PaletteCommand overdueToTodayCommand(const PaletteHost& host, const QList<TaskEntry>& overdue)
{
    PaletteCommand command;
    command.id = QStringLiteral("task.overdue.today");
    command.title = QStringLiteral("Перенести просроченные на сегодня");
    command.icon = AppIcon::EventAvailable;
    command.group = CommandGroup::Action;
    command.keywords = {QStringLiteral("overdue today"), QStringLiteral("просрочено"), QStringLiteral("перенести"),
                        QStringLiteral("на сегодня")};
    // Both the host and the task list are captured by value, since the callback runs after this
    // function has returned. Tasks that become overdue after the build are not part of the move.
    command.run = [host, overdue] {
        // The return stands outside the showMessage check, so an empty list never reaches the
        // reschedule action, even on a host that cannot show messages.
        if (overdue.isEmpty()) {
            if (host.showMessage)
                host.showMessage(QStringLiteral("Просроченных задач нет"));
            return;
        }
        // The date is read on running, not on building: a list built at 23:59 and used at 00:01
        // moves the tasks to the new day. The whole list is passed with one due moment, today at
        // 00:00 local time.
        if (host.actions.rescheduleManyWithUndo)
            host.actions.rescheduleManyWithUndo(overdue, localDateTime(QDate::currentDate(), QTime(0, 0)),
                                                QStringLiteral("Просроченные перенесены на сегодня"));
    };
    return command;
}

// Title, icon and target mode all follow from one flag and must keep agreeing. A stored Dark gives
// the light title, the sun and Light; a stored Light or System gives the dark title, the moon and
// Dark.
PaletteCommand themeCommand(const PaletteHost& host, AppThemeMode stored)
{
    // "system" counts as light here whatever the desktop shows: the command offers dark.
    const bool dark = stored == AppThemeMode::Dark;
    PaletteCommand command;
    command.id = QStringLiteral("theme.toggle");
    command.title = dark ? QStringLiteral("Включить светлую тему") : QStringLiteral("Включить тёмную тему");
    command.subtitle = QStringLiteral("Сменить оформление");
    command.icon = dark ? AppIcon::Sun : AppIcon::Moon;
    command.group = CommandGroup::Appearance;
    command.keywords = {QStringLiteral("theme"), QStringLiteral("тема"), QStringLiteral("dark"), QStringLiteral("light"),
                        QStringLiteral("оформление")};
    // The target is fixed at build time, so running the same row twice sets the same mode twice
    // instead of flipping back. It is never System, so using this command on a System setting
    // replaces it with Dark.
    const AppThemeMode next = dark ? AppThemeMode::Light : AppThemeMode::Dark;
    command.run = [setThemeMode = host.setThemeMode, next] {
        if (setThemeMode)
            setThemeMode(next);
    };
    return command;
}

} // namespace

// Gives page rows a shared subtitle. commandMatches tests the subtitle as well, so a query such as
// "раздел" keeps every row made here, whatever its title and keywords.
PaletteCommand navCommand(const PaletteHost& host, const QString& id, const QString& title, AppIcon icon,
                          const QString& path, const QStringList& keywords)
{
    PaletteCommand command;
    command.id = id;
    command.title = title;
    command.subtitle = QStringLiteral("Перейти к разделу");
    command.icon = icon;
    command.group = CommandGroup::Navigation;
    command.keywords = keywords;
    command.run = goTo(host, path);
    return command;
}

// The order of the appends is the order of the rows, as nothing here sorts them. PaletteListModel
// starts a new header wherever the group differs from the row above, so keep rows of one group
// together: an action placed between two pages would split the pages under two headers.
QList<PaletteCommand> buildStaticCommands(const PaletteHost& host, const StaticCommandInputs& inputs)
{
    QList<PaletteCommand> commands;

    PaletteCommand newTask;
    newTask.id = QStringLiteral("task.new");
    newTask.title = QStringLiteral("Создать задачу");
    newTask.icon = AppIcon::PlusCircle;
    newTask.shortcut = QStringLiteral("Ctrl N");
    newTask.keywords = {QStringLiteral("new task"), QStringLiteral("добавить"), QStringLiteral("задача"),
                        QStringLiteral("создать")};
    // Captures the one function it needs rather than the whole host.
    newTask.run = [open = host.openQuickAdd] {
        if (open)
            open();
    };
    commands.append(newTask);

    // The action says "create": it opens the project form, not just the projects page.
    PaletteCommand newProject;
    newProject.id = QStringLiteral("project.new");
    newProject.title = QStringLiteral("Создать проект");
    newProject.icon = AppIcon::NewFolder;
    newProject.keywords = {QStringLiteral("new project"), QStringLiteral("добавить проект"), QStringLiteral("создать")};
    // The host is captured whole because the choice is made on running: the form if the host
    // offers one, otherwise the projects page, and nothing if it has neither.
    newProject.run = [host] {
        if (host.openProjectForm)
            host.openProjectForm();
        else if (host.navigate)
            host.navigate(QStringLiteral("/projects"));
    };
    commands.append(newProject);

    // Only opens the today page and changes no task. It shares the keywords "просрочено" and
    // "перенести" with the command that moves overdue tasks, so either word brings up both rows.
    PaletteCommand showOverdue;
    showOverdue.id = QStringLiteral("task.overdue");
    showOverdue.title = QStringLiteral("Показать просроченные");
    showOverdue.icon = AppIcon::History;
    showOverdue.keywords = {QStringLiteral("overdue"), QStringLiteral("просрочено"), QStringLiteral("перенести")};
    showOverdue.run = goTo(host, QStringLiteral("/today"));
    commands.append(showOverdue);

    commands.append(overdueToTodayCommand(host, inputs.overdue));

    commands.append(navCommand(host, QStringLiteral("nav.inbox"), QStringLiteral("Входящие"), AppIcon::Inbox,
                               QStringLiteral("/inbox"), {QStringLiteral("inbox"), QStringLiteral("входящие")}));
    commands.append(navCommand(host, QStringLiteral("nav.today"), QStringLiteral("Сегодня"), AppIcon::CalendarDay,
                               QStringLiteral("/today"), {QStringLiteral("today"), QStringLiteral("сегодня")}));
    commands.append(navCommand(host, QStringLiteral("nav.upcoming"), QStringLiteral("Предстоящее"),
                               AppIcon::EventNote, QStringLiteral("/upcoming"),
                               {QStringLiteral("upcoming"), QStringLiteral("предстоящее"), QStringLiteral("календарь")}));
    commands.append(navCommand(host, QStringLiteral("nav.filters"), QStringLiteral("Фильтры и метки"), AppIcon::Grid,
                               QStringLiteral("/filters"),
                               {QStringLiteral("filters"), QStringLiteral("фильтры"), QStringLiteral("метки"),
                                QStringLiteral("labels")}));
    commands.append(navCommand(host, QStringLiteral("nav.reports"), QStringLiteral("Отчёты"), AppIcon::BarChart,
                               QStringLiteral("/reports"),
                               {QStringLiteral("reports"), QStringLiteral("отчёты"), QStringLiteral("статистика")}));
    commands.append(navCommand(host, QStringLiteral("nav.settings"), QStringLiteral("Настройки"), AppIcon::Gear,
                               QStringLiteral("/settings"), {QStringLiteral("settings"), QStringLiteral("настройки")}));
    commands.append(navCommand(host, QStringLiteral("nav.profile"), QStringLiteral("Профиль"), AppIcon::Person,
                               QStringLiteral("/profile"),
                               {QStringLiteral("profile"), QStringLiteral("профиль"), QStringLiteral("аккаунт")}));
    // Comes last so that the Appearance row does not break up the run of pages above it.
    commands.append(themeCommand(host, inputs.themeMode));
    return commands;
}

// Uses navCommand like the main pages, so these rows get the same group, subtitle and matching.
// Their ids differ from those in buildStaticCommands, which lets a caller join the two lists
// without clashes.
QList<PaletteCommand> buildInboxNavigationCommands(const PaletteHost& host)
{
    return {navCommand(host, QStringLiteral("nav.mentions"), QStringLiteral("Упоминания"), AppIcon::At,
                       QStringLiteral("/mentions"),
                       {QStringLiteral("mentions"), QStringLiteral("упоминания"), QStringLiteral("комментарии"),
                        QStringLiteral("comments")}),
            navCommand(host, QStringLiteral("nav.notifications"), QStringLiteral("Уведомления"), AppIcon::Bell,
                       QStringLiteral("/notifications"),
                       {QStringLiteral("notifications"), QStringLiteral("уведомления"), QStringLiteral("оповещения"),
                        QStringLiteral("alerts")})};
}

} // namespace korvane
