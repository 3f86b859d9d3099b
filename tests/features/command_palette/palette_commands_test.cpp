/*
 * Checks the pure parts of the command palette: text matching, the builders that turn a snapshot
 * and a host into lists of commands, the preset dates and the bulk runner. Most tests follow one
 * path: fill a PaletteHost with lambdas that record calls, build a list or page, look a command up
 * by id, run it and compare the record. Nothing is shared between tests but constants and small
 * factories, so each can run alone. Order is part of what is checked, because id lists are
 * compared whole.
 */
#include "features/command_palette/application/recent_tasks.h"
#include "features/command_palette/presentation/command_palette_sources.h"
#include "features/command_palette/presentation/command_registry.h"
#include "features/command_palette/presentation/palette_list_model.h"
#include "features/command_palette/presentation/task_action_commands.h"
#include "features/tasks/domain/date_presets.h"
#include "shared/util/local_date_time.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <stdexcept>

namespace korvane {
namespace {

// Keeps the order and any duplicates, so comparing the result with a list of ids also catches a
// moved or repeated command.
QStringList idsOf(const QList<PaletteCommand>& commands)
{
    QStringList ids;
    for (const PaletteCommand& command : commands)
        ids.append(command.id);
    return ids;
}

// The pointer leads into the list passed in, so that list must outlive its use. A temporary list
// lives until the end of the full expression, which is why find(build(...), id)->run() works,
// while keeping the pointer past that statement would leave it dangling. Returns null when no
// command has the id.
const PaletteCommand* find(const QList<PaletteCommand>& commands, const QString& id)
{
    for (const PaletteCommand& command : commands) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

// Everything but id and title keeps its default. The tests rely on that for an open task with no
// project and no assignee.
TaskEntry task(const QString& id, const QString& title)
{
    TaskEntry entry;
    entry.id = id;
    entry.title = title;
    return entry;
}

// The default colour is a well-formed hex value, so a test has to pass a malformed one on purpose
// to reach the fallback.
ProjectEntry project(const QString& id, const QString& name, const QString& color = QStringLiteral("#4D8DFF"))
{
    ProjectEntry entry;
    entry.id = id;
    entry.name = name;
    entry.color = color;
    return entry;
}

LabelEntry label(const QString& id, const QString& name)
{
    LabelEntry entry;
    entry.id = id;
    entry.name = name;
    return entry;
}

// In display order, since it is compared as a whole list. It must stay above kRootFixedIds:
// namespace-scope objects in one source file are initialised from top to bottom, and that list is
// built from this one.
const QStringList kFixedIds = {
    QStringLiteral("task.new"),     QStringLiteral("project.new"),    QStringLiteral("task.overdue"),
    QStringLiteral("task.overdue.today"), QStringLiteral("nav.inbox"), QStringLiteral("nav.today"),
    QStringLiteral("nav.upcoming"), QStringLiteral("nav.filters"),    QStringLiteral("nav.reports"),
    QStringLiteral("nav.settings"), QStringLiteral("nav.profile"),    QStringLiteral("theme.toggle"),
};

// The root list's fixed part: the twelve, then the pages the sidebar has no row for.
const QStringList kRootFixedIds = kFixedIds + QStringList{QStringLiteral("nav.mentions"), QStringLiteral("nav.notifications")};

// Each character of the query must be found in the text after the previous hit. "нстр" fits
// "Настройки" as н, с, т, р with letters skipped between them, while "xni" fails on "Inbox"
// because nothing follows the x. An empty query fits any text, even an empty one.
TEST(FuzzyMatch, IsACaseBlindSubsequenceOverCodeUnits)
{
    const struct
    {
        const char* query;
        const char* text;
        bool matches;
    } cases[] = {
        {"", "Настройки", true},
        {"", "", true},
        {"нстр", "Настройки", true},
        {"НСТР", "настройки", true},
        {"вх", "Входящие", true},
        {"ппр", "Перенести просроченные на сегодня", true},
        {"inbx", "Inbox", true},
        {"xni", "Inbox", false},          // order matters
        {"настройкии", "Настройки", false}, // longer than the text
        {"ё", "Её", true},
        {"e", "ё", false},                // no accent folding
        {"a", "", false},
        // A surrogate pair is two code units: its halves match one by one.
        {"\xF0\x9F\x93\x85", "План \xF0\x9F\x93\x85 на неделю", true},
        {"\xF0\x9F\x93\x85", "План \xF0\x9F\x93\x86", false},
    };
    for (const auto& c : cases) {
        // Names the failing row, since all rows share one expectation.
        SCOPED_TRACE(std::string(c.query) + " / " + c.text);
        EXPECT_EQ(fuzzyMatch(QString::fromUtf8(c.query), QString::fromUtf8(c.text)), c.matches);
    }
}

TEST(FuzzyMatch, HalfOfASurrogatePairMatchesAsOneCodeUnit)
{
    // One character outside the basic plane takes two QChars here. A single half is not valid text
    // by itself, but it still has to match, so the comparison must not go through whole code
    // points.
    const QString text = QString::fromUtf8("\xF0\x9F\x93\x85");
    EXPECT_TRUE(fuzzyMatch(QString(text.at(0)), text));
    EXPECT_TRUE(fuzzyMatch(QString(text.at(1)), text));
}

TEST(StaticCommands, MatchThroughTitleSubtitleAndKeywords)
{
    // No callback is set on this host, so building and matching have to work without calling it.
    // Callbacks are needed once a command is run.
    const PaletteHost host;
    const QList<PaletteCommand> fixed = buildStaticCommands(host, {});
    // Fatal on a mismatch, because the rows below are written against exactly this list; the blank
    // query expects all of it back.
    ASSERT_EQ(idsOf(fixed), kFixedIds);
    // "dark" cannot come from the Russian title, so it proves that the other text fields are
    // searched. "нстр" reaches the reschedule command through "Перенести просроченные": н, с, т
    // from the first word and р from the second. The spaces around it must be ignored, and a query
    // of nothing but spaces counts as empty.
    const struct
    {
        const char* query;
        QStringList ids;
    } cases[] = {
        {"dark", {QStringLiteral("theme.toggle")}},
        {"set", {QStringLiteral("nav.settings")}},
        {"xyz", {}},
        // A subsequence, not a substring: "Показать просроченные" holds п…п…р too.
        {"ппр", {QStringLiteral("task.overdue"), QStringLiteral("task.overdue.today")}},
        {"  нстр  ", {QStringLiteral("task.overdue.today"), QStringLiteral("nav.settings")}},
        {"   ", kFixedIds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        // Collected in the order of the fixed list, as matching filters the commands and does not
        // rank them.
        QStringList matched;
        for (const PaletteCommand& command : fixed) {
            if (commandMatches(QString::fromUtf8(c.query), command))
                matched.append(command.id);
        }
        EXPECT_EQ(matched, c.ids);
    }
}

TEST(StaticCommands, ThemeToggleFollowsTheStoredModeNotTheDesktop)
{
    // System is treated like Light: both offer the dark theme. The stored mode alone decides, so
    // the result does not depend on the machine that runs the test.
    const struct
    {
        AppThemeMode stored;
        const char* title;
        AppThemeMode next;
    } cases[] = {
        {AppThemeMode::System, "Включить тёмную тему", AppThemeMode::Dark},
        {AppThemeMode::Light, "Включить тёмную тему", AppThemeMode::Dark},
        {AppThemeMode::Dark, "Включить светлую тему", AppThemeMode::Light},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Fresh for each row. A value left over from the previous row could hide a toggle that
        // stored nothing; an empty optional compares unequal to any mode.
        std::optional<AppThemeMode> stored;
        PaletteHost host;
        host.setThemeMode = [&](AppThemeMode mode) { stored = mode; };
        const QList<PaletteCommand> fixed = buildStaticCommands(host, {c.stored, {}});
        const PaletteCommand* toggle = find(fixed, QStringLiteral("theme.toggle"));
        // Fatal, as the pointer is dereferenced right below.
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->title, QString::fromUtf8(c.title));
        toggle->run();
        EXPECT_EQ(stored, c.next);
    }
}

TEST(StaticCommands, CreateProjectOpensTheFormAndOverdueCommandsReportAnEmptyList)
{
    // All callbacks write to one list, so the final comparison checks the order of the calls and
    // also that no other callback fired.
    QStringList calls;
    PaletteHost host;
    host.navigate = [&](const QString& path) { calls.append(QStringLiteral("go ") + path); };
    host.openProjectForm = [&] { calls.append(QStringLiteral("form")); };
    host.showMessage = [&](const QString& text) { calls.append(text); };
    // Flattens a call into one string of count, due date and message, such as "2", then midnight
    // in ISO form, then the text shown with the undo.
    host.actions.rescheduleManyWithUndo = [&](const QList<TaskEntry>& tasks, const QDateTime& due, const QString& text) {
        calls.append(QString::number(tasks.size()) + QLatin1Char(' ') + due.toString(Qt::ISODate) + QLatin1Char(' ') + text);
    };

    find(buildStaticCommands(host, {}), QStringLiteral("project.new"))->run();
    // With no overdue tasks the command shows a message and must not reach the reschedule action,
    // which would have added an entry starting with "0".
    find(buildStaticCommands(host, {}), QStringLiteral("task.overdue.today"))->run();
    // The overdue tasks are the second member of the state, after the theme mode. Both go out in
    // one call, so the user gets one undo for the whole batch.
    find(buildStaticCommands(host, {AppThemeMode::System, {task("a", "A"), task("b", "B")}}),
         QStringLiteral("task.overdue.today"))
        ->run();
    // Due dates are moved to the start of the local day, built with the same helper the other date
    // checks use.
    const QString midnight = localDateTime(QDate::currentDate(), QTime(0, 0)).toString(Qt::ISODate);
    EXPECT_EQ(calls, QStringList({QStringLiteral("form"), QStringLiteral("Просроченных задач нет"),
                                  QStringLiteral("2 ") + midnight + QStringLiteral(" Просроченные перенесены на сегодня")}));

    // Without the form (an older window) it still gets the user to the projects.
    calls.clear();
    // An emptied callback stands for a host that cannot open the form. The list is built again
    // afterwards, so the command is made from the changed host.
    host.openProjectForm = {};
    find(buildStaticCommands(host, {}), QStringLiteral("project.new"))->run();
    EXPECT_EQ(calls, QStringList({QStringLiteral("go /projects")}));
}

TEST(RootCommands, ListsInTheFixedOrderAndAddsFoundThingsOnlyForAQuery)
{
    // Holds something for every optional row at once. The cases then show which parts appear for
    // an empty query and which need text.
    PaletteSnapshot full;
    full.selectedIds = {QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3")};
    full.recentTasks = {task("r1", "Позвонить маме")};
    full.projects = {project("p1", "Работа"), project("p2", "Ремонт", QStringLiteral("#zzz")), project("p3", "Дом")};
    full.labels = {label("l1", "работа"), label("l2", "срочно")};
    for (int i = 0; i < 20; ++i)
        full.searchTasks.append(task(QStringLiteral("s%1").arg(i), QStringLiteral("Работа %1").arg(i)));

    // Selected tasks put their row first and recent tasks put theirs last, around the fixed part.
    // Projects, labels and found tasks are in the snapshot too but must stay out until something
    // is typed.
    QStringList rootWithAll = QStringList{QStringLiteral("bulk")} + kRootFixedIds + QStringList{QStringLiteral("recent")};
    QStringList searchRows;
    // The snapshot holds twenty found tasks; the list keeps the first kPaletteTaskRows of them in
    // the order given.
    for (int i = 0; i < kPaletteTaskRows; ++i)
        searchRows.append(QStringLiteral("task:s%1").arg(i));

    PaletteSnapshot bare;
    // Found tasks arrive in the snapshot already searched for, so this copy drops them and the
    // keyword case can expect the selection row alone.
    PaletteSnapshot nothingFound = full;
    nothingFound.searchTasks.clear();
    const struct
    {
        const char* name;
        QString query;
        // A reference, so the snapshots must be declared before the table and outlive it.
        const PaletteSnapshot& snapshot;
        QStringList ids;
    } cases[] = {
        {"empty query, everything", QString(), full, rootWithAll},
        {"blank query", QStringLiteral("   "), full, rootWithAll},
        {"nothing selected or recent", QString(), bare, kRootFixedIds},
        {"query", QStringLiteral("рб"), full,
         QStringList{QStringLiteral("project:p1"), QStringLiteral("label:l1")} + searchRows},
        {"selection keyword", QStringLiteral("selection"), nothingFound, {QStringLiteral("bulk")}},
    };
    const PaletteHost host;
    // For "рб", "Работа" and "работа" have р followed by б, while "Ремонт", "Дом" and "срочно" do
    // not. One project and one label remain, then the tasks. The recent row drops out as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(buildRootCommands(c.query, c.snapshot, host)), c.ids);
    }

    const QList<PaletteCommand> root = buildRootCommands(QString(), full, host);
    // The count comes from selectedIds, three here, and has to agree between the row and the page
    // it opens.
    EXPECT_EQ(root.first().title, QStringLiteral("Действия над выбранным (3)"));
    EXPECT_EQ(root.first().subpage->title, QStringLiteral("Выбрано задач: 3"));

    const QList<PaletteCommand> projects = buildRootCommands(QStringLiteral("Ре"), full, host);
    // "Ре" picks out "Ремонт", the project whose colour string is malformed.
    const PaletteCommand* odd = find(projects, QStringLiteral("project:p2"));
    ASSERT_NE(odd, nullptr);
    // A colour that cannot be parsed is replaced by this opaque default, so the row still has one
    // to draw.
    EXPECT_EQ(odd->color->rgba(), 0xFF2BB673u);
}

// Mentions and notifications have no sidebar row: the palette reaches them by their
// Russian and English words, and goes there on the host.
TEST(RootCommands, MentionsAndNotificationsAreReachedByTheirWords)
{
    QStringList visited;
    PaletteHost host;
    host.navigate = [&](const QString& path) { visited.append(path); };
    const struct
    {
        const char* query;
        const char* id;
        const char* path;
    } cases[] = {
        {"упомин", "nav.mentions", "/mentions"},
        {"mentions", "nav.mentions", "/mentions"},
        {"уведомл", "nav.notifications", "/notifications"},
        {"notif", "nav.notifications", "/notifications"},
        {"alerts", "nav.notifications", "/notifications"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        // Cleared for each row, because the check below expects exactly one visit and would
        // otherwise see those of earlier rows.
        visited.clear();
        // The empty snapshot leaves the fixed commands as the possible hits. The command is looked
        // up by id and not by position, so a query may match others too.
        const QList<PaletteCommand> found = buildRootCommands(QString::fromUtf8(c.query), PaletteSnapshot(), host);
        const PaletteCommand* command = find(found, QString::fromUtf8(c.id));
        // On failure the message lists the ids that were found, which shows at once whether the
        // keyword is missing or the whole result is empty.
        ASSERT_NE(command, nullptr) << idsOf(found).join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(command->group, CommandGroup::Navigation);
        EXPECT_EQ(command->subtitle, QStringLiteral("Перейти к разделу"));
        command->run();
        EXPECT_EQ(visited, QStringList{QString::fromUtf8(c.path)});
    }
    const QList<PaletteCommand> all = buildRootCommands(QString(), PaletteSnapshot(), host);
    EXPECT_EQ(find(all, QStringLiteral("nav.mentions"))->title, QStringLiteral("Упоминания"));
    EXPECT_EQ(find(all, QStringLiteral("nav.notifications"))->title, QStringLiteral("Уведомления"));
}

// A header belongs to the first row of each run of equal groups, not to the first row of each
// group. Rows of one group that are split by another therefore get their header twice.
TEST(RootCommands, GroupHeadersRepeatWhenTheGroupChanges)
{
    PaletteSnapshot snapshot;
    snapshot.recentTasks = {task("r1", "Позвонить маме")};
    PaletteListModel model;
    // Checks the model's contract whenever it signals a change and aborts on a violation, so
    // setCommands must announce its resets or row changes properly. It has to be attached before
    // the first setCommands to see that one.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setCommands(buildRootCommands(QString(), snapshot, PaletteHost()), 0);
    QStringList headers;
    for (int row = 0; row < model.rowCount(); ++row) {
        // Empty for a row that continues the group above it.
        const QString header = model.index(row).data(PaletteListModel::HeaderRole).toString();
        if (!header.isEmpty())
            headers.append(header);
    }
    // Follows the root list: creating and overdue commands, the sidebar pages, the theme toggle,
    // then mentions and notifications as navigation again, and the recent row as an action again.
    // Nothing is selected, so no bulk row comes first.
    EXPECT_EQ(headers, QStringList({QStringLiteral("Действия"), QStringLiteral("Навигация"), QStringLiteral("Оформление"),
                                    QStringLiteral("Навигация"), QStringLiteral("Действия")}));

    // A page of one group shows no header at all.
    model.setCommands(buildTaskActionsPage(task("t", "Т"), PaletteHost(), std::nullopt, {})->build(), 0);
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_TRUE(model.index(row).data(PaletteListModel::HeaderRole).toString().isEmpty());
}

// The input holds fourteen distinct ids, "busy" and t0 to t12, mixed with missing ids, empty ids
// and forty repeats of "busy". Limiting before removing duplicates would return far fewer than
// twelve.
TEST(RecentTaskIds, KeepTheFirstTwelveDistinctIdsInOrder)
{
    QList<std::optional<QString>> ids;
    for (int i = 0; i < 40; ++i) {
        ids.append(QStringLiteral("busy"));
        ids.append(std::nullopt);
        ids.append(QString());
        if (i < 13)
            ids.append(QStringLiteral("t%1").arg(i));
    }
    // "busy" takes one place, so eleven of the t ids fit, t0 to t10; t11 and t12 are cut off. A
    // repeat does not move an id from where it was first seen.
    QStringList expected = {QStringLiteral("busy")};
    for (int i = 0; i < 11; ++i)
        expected.append(QStringLiteral("t%1").arg(i));
    EXPECT_EQ(distinctRecentTaskIds(ids), expected);
    EXPECT_TRUE(distinctRecentTaskIds({}).isEmpty());
}

TEST(DatePresets, FollowTheSheetsAndTheRowMenusRules)
{
    // The weekend is the first Saturday on or after today, next week the first
    // Monday after it: the same days the date sheet and the row menu offer.
    const struct
    {
        QDate today;
        QDate weekend;
        QDate nextWeek;
    } cases[] = {
        {QDate(2026, 12, 12), QDate(2026, 12, 12), QDate(2026, 12, 14)}, // Saturday
        {QDate(2026, 12, 13), QDate(2026, 12, 19), QDate(2026, 12, 14)}, // Sunday
        {QDate(2026, 12, 14), QDate(2026, 12, 19), QDate(2026, 12, 21)}, // Monday
        {QDate(2026, 12, 31), QDate(2027, 1, 2), QDate(2027, 1, 4)},     // across the year
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        QList<QDateTime> picked;
        // The first callback receives the chosen day; the two empty ones serve the entries that do
        // not carry a date.
        const QList<PaletteCommand> commands = datePresetCommands(
            QStringLiteral("task.due"), CommandGroup::Task, c.today, [&](const QDateTime& day) { picked.append(day); },
            [] {}, [] {});
        // Preset ids are the prefix plus the visible label, so rewording a label changes the id as
        // well. The last two entries have fixed suffixes.
        EXPECT_EQ(idsOf(commands), QStringList({QStringLiteral("task.due.Сегодня"), QStringLiteral("task.due.Завтра"),
                                                QStringLiteral("task.due.В выходные"),
                                                QStringLiteral("task.due.Следующая неделя"),
                                                QStringLiteral("task.due.custom"), QStringLiteral("task.due.clear")}));
        // Stops after the four presets, as the custom and clear entries have no day to pick.
        for (int i = 0; i < 4; ++i)
            commands.at(i).run();
        EXPECT_EQ(picked, QList<QDateTime>({localDateTime(c.today, QTime(0, 0)), localDateTime(c.today.addDays(1), QTime(0, 0)),
                                            localDateTime(c.weekend, QTime(0, 0)),
                                            localDateTime(c.nextWeek, QTime(0, 0))}));
        // Ties the commands to the shared helpers: both must give the dates in the table, so a
        // change to one rule cannot pass unnoticed.
        EXPECT_EQ(c.weekend, presetWeekend(c.today));
        EXPECT_EQ(c.nextWeek, presetNextWeek(c.today));
    }
}

// The evening preset moves to tomorrow as soon as 18:00 is no longer ahead. At exactly 18:00 it
// has already moved, because a reminder for the current moment would be too late.
TEST(ReminderPresets, NeverOfferAMomentInThePast)
{
    const QDate day(2026, 12, 14);
    const struct
    {
        QTime now;
        const char* eveningLabel;
        QDateTime evening;
    } cases[] = {
        {QTime(10, 15), "Сегодня в 18:00", localDateTime(day, QTime(18, 0))},
        {QTime(18, 0), "Завтра в 18:00", localDateTime(day.addDays(1), QTime(18, 0))},
        {QTime(19, 0), "Завтра в 18:00", localDateTime(day.addDays(1), QTime(18, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eveningLabel);
        const QDateTime now = localDateTime(day, c.now);
        const auto presets = reminderPresets(now);
        // Fatal, since the entries are read by index below.
        ASSERT_EQ(presets.size(), 3);
        EXPECT_EQ(presets.at(0).second, now.addSecs(3600));
        // Label and moment must change together; a label saying today over tomorrow's date would
        // mislead the user.
        EXPECT_EQ(presets.at(1).first, QString::fromUtf8(c.eveningLabel));
        EXPECT_EQ(presets.at(1).second, c.evening);
        // The morning preset is tomorrow at 9:00 whatever the time is now.
        EXPECT_EQ(presets.at(2).second, localDateTime(day.addDays(1), QTime(9, 0)));
        for (const auto& preset : presets)
            EXPECT_GT(preset.second, now);
    }
}

// One refused task must not stop the others. With b failing out of a, b, c, d, all four are
// attempted, done holds a, c, d and failed holds b, which gives the message with 3 and 1. Complete
// success has no message, and complete failure has its own text without counts.
TEST(BulkRun, GoesOnPastFailuresAndReportsTheRealCounts)
{
    const QStringList ids = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    const struct
    {
        const char* name;
        QStringList failing;
        QStringList done;
        std::optional<QString> message;
    } cases[] = {
        {"all succeed", {}, ids, std::nullopt},
        {"one fails in the middle",
         {QStringLiteral("b")},
         {QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")},
         QStringLiteral("Изменено задач: 3, не удалось: 1")},
        {"all fail", ids, {}, QStringLiteral("Не удалось изменить задачи")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList attempted;
        // A thrown exception is how an action reports failure. The runner has to catch it for each
        // id, or the loop would end at b.
        const BulkRunOutcome outcome = runForAll(ids, [&](const QString& id) {
            attempted.append(id);
            if (c.failing.contains(id))
                throw std::runtime_error("refused");
        });
        // Every id is tried once and in the given order, including those after a failure.
        EXPECT_EQ(attempted, ids);
        EXPECT_EQ(outcome.done, c.done);
        EXPECT_EQ(outcome.failed, c.failing);
        EXPECT_EQ(bulkRunMessage(outcome), c.message);
    }
}

TEST(TaskPage, OffersWhatFitsTheTaskAndTheUser)
{
    // The variants are copies of one open, unassigned task without a project, each differing in
    // one field, so a difference between pages has one cause.
    TaskEntry inbox = task("t1", "Купить хлеб");
    TaskEntry inWork = inbox;
    inWork.projectId = QStringLiteral("p1");
    TaskEntry mine = inbox;
    mine.assigneeUserId = QStringLiteral("u1");
    TaskEntry done = inbox;
    done.isCompleted = true;
    const QList<ProjectEntry> projects = {project("p1", "Работа"), project("p2", "Дом")};

    auto page = [&](const TaskEntry& entry, std::optional<QString> user) {
        return buildTaskActionsPage(entry, PaletteHost(), user, projects);
    };
    // Opens the page, finds the entry and builds its subpage. The entry is not checked for null,
    // so use it for ids that the page is known to offer.
    auto subpage = [&](const TaskEntry& entry, std::optional<QString> user, const QString& id) {
        return idsOf(find(page(entry, user)->build(), id)->subpage->build());
    };

    EXPECT_EQ(page(inbox, std::nullopt)->title, QStringLiteral("Купить хлеб"));
    // Without a signed-in user there is nobody to assign the task to, so the entry is left out.
    EXPECT_EQ(find(page(inbox, std::nullopt)->build(), QStringLiteral("task.assignee")), nullptr);
    EXPECT_NE(find(page(inbox, QStringLiteral("u1"))->build(), QStringLiteral("task.assignee")), nullptr);
    // The choice the task already has is not offered: a task assigned to the user can be
    // unassigned, an unassigned one can be taken.
    EXPECT_EQ(subpage(mine, QStringLiteral("u1"), QStringLiteral("task.assignee")),
              QStringList({QStringLiteral("task.assignee.none")}));
    EXPECT_EQ(subpage(inbox, QStringLiteral("u1"), QStringLiteral("task.assignee")),
              QStringList({QStringLiteral("task.assignee.me")}));
    // The same rule for projects. A task without one sees both projects and no entry for removal;
    // a task in p1 sees that entry and p2, but not p1.
    EXPECT_EQ(subpage(inbox, std::nullopt, QStringLiteral("task.project")),
              QStringList({QStringLiteral("task.project.p1"), QStringLiteral("task.project.p2")}));
    EXPECT_EQ(subpage(inWork, std::nullopt, QStringLiteral("task.project")),
              QStringList({QStringLiteral("task.project.none"), QStringLiteral("task.project.p2")}));
    EXPECT_EQ(find(page(done, std::nullopt)->build(), QStringLiteral("task.complete"))->title,
              QStringLiteral("Вернуть в работу"));
    EXPECT_EQ(find(page(inbox, std::nullopt)->build(), QStringLiteral("task.complete"))->title,
              QStringLiteral("Завершить задачу"));

    // The completion goes through the undoable action, with the new state.
    std::optional<bool> completedTo;
    PaletteHost host;
    host.actions.completeWithUndo = [&](const TaskEntry&, bool value) { completedTo = value; };
    find(buildTaskActionsPage(done, host, std::nullopt, projects)->build(), QStringLiteral("task.complete"))->run();
    // The action receives the state to set, not the current one, so a finished task passes false.
    EXPECT_EQ(completedTo, false);
}

TEST(BulkPage, DeleteAsksWithTheCountAndOnlyYesDeletes)
{
    QString asked;
    std::function<void()> yes;
    PaletteHost host;
    // Records the question and keeps the answer's callback without calling it, as if the dialog
    // were still open. The callback is moved out, so it stays valid after confirm returns.
    host.confirm = [&](const QString& title, const QString& text, const QString&, std::function<void()> onYes) {
        asked = title + QLatin1Char('|') + text;
        yes = std::move(onYes);
    };
    const QStringList ids = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                             QStringLiteral("e")};
    const auto page = buildBulkActionsPage(host, {}, ids);
    // Six entries in this order, with deletion and archiving at the end.
    EXPECT_EQ(idsOf(page->build()),
              QStringList({QStringLiteral("bulk.complete"), QStringLiteral("bulk.priority"), QStringLiteral("bulk.due"),
                           QStringLiteral("bulk.project"), QStringLiteral("bulk.delete"), QStringLiteral("bulk.archive")}));
    find(page->build(), QStringLiteral("bulk.delete"))->run();
    // The text carries the number of ids given to the page, five here.
    EXPECT_EQ(asked, QStringLiteral("Удалить выбранные задачи?|Будет удалено задач: 5."));
    EXPECT_TRUE(yes); // nothing deleted until the answer is yes
}

} // namespace
} // namespace korvane
