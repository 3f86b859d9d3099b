/*
 * Checks how one row of the activity feed becomes a Russian sentence with a badge icon and a
 * background, and how a day becomes a feed header. Rows are built by rowOf, completed with the
 * actor, task or project a case needs, and passed to one constant renderer. The sentence is
 * compared as plain text, so most tests don't depend on how it is split into pieces; only the test
 * of edited fields looks at a single piece.
 */
#include "features/reports/application/activity_event_renderer.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Actor, task and project are left out, so a test that adds none of them shows what the renderer
// makes of the type and payload alone.
ActivityFeedRow rowOf(const QString& type, const QString& payload)
{
    ActivityFeedRow row;
    row.entry.id = QStringLiteral("e1");
    row.entry.type = type;
    row.entry.payload = payload;
    row.entry.createdAt = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    return row;
}

ProfileEntry profileNamed(const QString& name)
{
    ProfileEntry profile;
    profile.id = QStringLiteral("u2");
    profile.displayName = name;
    return profile;
}

// Constant, so the tests can share it without affecting each other. The "now" is fixed when a
// renderer is built, so the day header test has to create its own.
const ActivityEventRenderer kRenderer(QDateTime(QDate(2026, 3, 5), QTime(12, 0)));

TEST(ActivityEventRendererTest, WordsEachTypeForTheUserAndForOthers)
{
    // One row holds the input and everything expected from it. The same type appears several
    // times, since the wording also depends on who acted and on what the payload holds.
    struct Case
    {
        const char* type;
        const char* payload;
        // True words the sentence as "Вы" with a plural verb; the actor's name then plays no part.
        bool self;
        const char* actorName; // nullptr: no profile
        const char* sentence;
        ActivityBadgeIcon icon;
        quint32 background;
    };
    // The verb ending follows the name: "Иван Петров" gives "добавил", "Анна Петрова" gives
    // "добавила", and "Саша", which fits both, gives "выполнил(а)". Without a title, or with a
    // payload that is not a JSON object, the word "задача" stands in. A bulk count may be a number
    // or digits in a string. For an assignment, an empty or null assignee id means the task was
    // unassigned, while an id without a name gives a sentence that names nobody.
    const Case cases[] = {
        {"task_created", R"({"title":"Отчёт"})", true, nullptr, "Вы добавили задачу: Отчёт", ActivityBadgeIcon::Add, 0xFF92400E},
        {"task_created", R"({"title":"Отчёт"})", false, "Иван Петров", "Иван Петров добавил задачу: Отчёт",
         ActivityBadgeIcon::Add, 0xFF92400E},
        {"task_created", R"({"title":"Отчёт"})", false, "Анна Петрова", "Анна Петрова добавила задачу: Отчёт",
         ActivityBadgeIcon::Add, 0xFF92400E},
        {"task_created", R"({"title":"Отчёт"})", false, nullptr, "Кто-то добавил задачу: Отчёт", ActivityBadgeIcon::Add,
         0xFF92400E},
        {"task_completed", R"({"title":"Отчёт"})", false, "Саша", "Саша выполнил(а) задачу: Отчёт",
         ActivityBadgeIcon::Check, 0xFF16A34A},
        {"task_uncompleted", R"({"title":"Отчёт"})", true, nullptr, "Вы вернули задачу: Отчёт",
         ActivityBadgeIcon::RadioOff, 0xFF6B7280},
        {"task_deleted", "", true, nullptr, "Вы удалили задачу: задача", ActivityBadgeIcon::Remove, 0xFF6B7280},
        {"tasks_bulk_deleted", R"({"count":7,"titles":["a","b","c","d","e"]})", true, nullptr,
         "Вы удалили задач из архива: 7 (a, b, c…)", ActivityBadgeIcon::DeleteSweep, 0xFF6B7280},
        {"tasks_bulk_deleted", R"({"count":"4"})", true, nullptr, "Вы удалили задач из архива: 4",
         ActivityBadgeIcon::DeleteSweep, 0xFF6B7280},
        {"tasks_bulk_deleted", R"({"count":"много","titles":["a"]})", true, nullptr,
         "Вы удалили задач из архива: 0 (a…)", ActivityBadgeIcon::DeleteSweep, 0xFF6B7280},
        {"task_assigned", R"({"title":"Отчёт","assigneeUserId":"u3","assigneeName":"Иван"})", false, "Анна",
         "Анна назначила задачу Иван: Отчёт", ActivityBadgeIcon::PersonOutline, 0xFF6366F1},
        {"task_assigned", R"({"title":"Отчёт","assigneeUserId":"u3"})", true, nullptr, "Вы назначили задачу Отчёт",
         ActivityBadgeIcon::PersonOutline, 0xFF6366F1},
        {"task_assigned", R"({"title":"Отчёт","assigneeUserId":""})", false, "Олег", "Олег снял назначение с задачи: Отчёт",
         ActivityBadgeIcon::PersonOutline, 0xFF6366F1},
        {"task_assigned", R"({"title":"Отчёт","assigneeUserId":null})", true, nullptr, "Вы сняли назначение с задачи: Отчёт",
         ActivityBadgeIcon::PersonOutline, 0xFF6366F1},
        {"comment_added", R"({"title":"Отчёт"})", true, nullptr, "Вы добавили комментарий к задаче: Отчёт",
         ActivityBadgeIcon::ChatBubble, 0xFF1F2937},
        {"comment_edited", R"({"title":"Отчёт"})", true, nullptr, "Вы изменили комментарий к задаче: Отчёт",
         ActivityBadgeIcon::EditNote, 0xFF1F2937},
        {"comment_deleted", R"({"title":"Отчёт"})", true, nullptr, "Вы удалили комментарий к задаче: Отчёт",
         ActivityBadgeIcon::SpeakerNotesOff, 0xFFB91C1C},
        {"recurring_task_advanced", R"({"title":"Зарядка"})", false, "Иван", "Иван изменил задачу: Зарядка",
         ActivityBadgeIcon::Repeat, 0xFF0EA5E9},
        {"task_created", "[1,2]", true, nullptr, "Вы добавили задачу: задача", ActivityBadgeIcon::Add, 0xFF92400E},
        {"task_created", "не json", true, nullptr, "Вы добавили задачу: задача", ActivityBadgeIcon::Add, 0xFF92400E},
        {"task_created", "{}", true, nullptr, "Вы добавили задачу: задача", ActivityBadgeIcon::Add, 0xFF92400E},
    };
    for (const Case& c : cases) {
        // Type and payload together, because the type alone would not tell the rows apart.
        SCOPED_TRACE(std::string(c.type) + " " + c.payload);
        ActivityFeedRow row = rowOf(QString::fromUtf8(c.type), QString::fromUtf8(c.payload));
        if (c.actorName)
            row.actor = profileNamed(QString::fromUtf8(c.actorName));
        const ActivityEventVisuals visuals = kRenderer.visualsFor(row, c.self);
        EXPECT_EQ(visuals.plainText(), QString::fromUtf8(c.sentence));
        EXPECT_EQ(visuals.icon, c.icon);
        EXPECT_EQ(visuals.background, c.background);
        // A known type brings its own background. The hover colour is left to types the renderer
        // doesn't know, as a later test shows.
        EXPECT_FALSE(visuals.usesSurfaceHover);
    }
}

TEST(ActivityEventRendererTest, WordsEachEditedField)
{
    struct Case
    {
        const char* payload;
        const char* sentence;
    };
    // The "field" value picks the wording, and an unknown or missing one falls back to the general
    // "изменили задачу". A date that is missing or can't be read counts as removed: "завтра" is
    // not an ISO date, so that row reads like the one with no date at all. Due dates and deadlines
    // show day and month only, even when the payload has 18:00, while a reminder shows its time
    // too.
    const Case cases[] = {
        {R"({"field":"due_date"})", "Вы очистили срок задачи: Отчёт"},
        {R"({"field":"due_date","dueDate":"2026-03-05T00:00:00"})", "Вы изменили срок Отчёт на 5 марта"},
        {R"({"field":"due_date","dueDate":"завтра"})", "Вы очистили срок задачи: Отчёт"},
        {R"({"field":"deadline"})", "Вы убрали дедлайн задачи: Отчёт"},
        {R"({"field":"deadline","deadline":"2026-12-31T18:00:00"})", "Вы изменили дедлайн Отчёт на 31 декабря"},
        {R"({"field":"reminder","reminderAt":"2026-03-05T09:30:00"})", "Вы изменили напоминание Отчёт на 5 марта 09:30"},
        {R"({"field":"reminder"})", "Вы убрали напоминание задачи: Отчёт"},
        {R"({"field":"recurrence"})", "Вы изменили повтор задачи: Отчёт"},
        {R"({"field":"priority","priority":1})", "Вы изменили приоритет задачи: Отчёт"},
        {R"({"field":"labels"})", "Вы обновили метки задачи: Отчёт"},
        {R"({"field":"archive"})", "Вы заархивировали задачу: Отчёт"},
        {R"({"field":"title"})", "Вы переименовали задачу: Отчёт"},
        {R"({"field":"project"})", "Вы перенесли задачу Отчёт в «Работа»"},
        {R"({"field":"note"})", "Вы изменили задачу: Отчёт"},
        {R"({})", "Вы изменили задачу: Отчёт"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        ActivityFeedRow row = rowOf(QStringLiteral("task_modified"), QString::fromUtf8(c.payload));
        // These payloads carry no title, so the one in the sentence can only come from the task.
        row.task = TaskEntry{};
        row.task->title = QStringLiteral("Отчёт");
        // Set for every row, though only the "project" row may mention it; the other sentences
        // would show it if it leaked in.
        row.project = ProjectEntry{};
        row.project->name = QStringLiteral("Работа");
        const ActivityEventVisuals visuals = kRenderer.visualsFor(row, true);
        EXPECT_EQ(visuals.plainText(), QString::fromUtf8(c.sentence));
        EXPECT_EQ(visuals.icon, ActivityBadgeIcon::SyncAlt);
        // Has to be an ASSERT: the next lines read the third piece, which would be out of range in
        // a shorter list.
        ASSERT_GE(visuals.text.size(), 3);
        // The title is the third piece in every row, including those where a date or a project
        // name follows it.
        EXPECT_TRUE(visuals.text[2].emphasised);
        EXPECT_EQ(visuals.text[2].text, QStringLiteral("Отчёт"));
    }
}

TEST(ActivityEventRendererTest, MoveToTheInboxHasNoTailAndOthersAgreeWithTheirName)
{
    // Here the title comes from the payload, as the row has no task. With no project either, the
    // sentence ends after the title instead of naming a place.
    ActivityFeedRow row = rowOf(QStringLiteral("task_modified"), QStringLiteral(R"({"field":"project","title":"Отчёт"})"));
    EXPECT_EQ(kRenderer.visualsFor(row, true).plainText(), QStringLiteral("Вы перенесли задачу Отчёт"));
    row.actor = profileNamed(QStringLiteral("Мария Иванова"));
    EXPECT_EQ(kRenderer.visualsFor(row, false).plainText(), QStringLiteral("Мария Иванова перенесла задачу Отчёт"));
    row.actor.reset();
    // With no profile, the name passed as the third argument is used, and the verb agrees with it:
    // "Пётр" gives "перенёс".
    EXPECT_EQ(kRenderer.visualsFor(row, false, QStringLiteral("Пётр")).plainText(),
              QStringLiteral("Пётр перенёс задачу Отчёт"));
}

TEST(ActivityEventRendererTest, ActorNameFallsBackFromNameToMailToGivenName)
{
    // The profile has no display name, so its mail address is shown and wins over the name passed
    // in. An address doesn't settle the verb's gender, hence "добавил(а)". Once the profile is
    // gone, "Елена" is used and the verb becomes "добавила".
    ActivityFeedRow row = rowOf(QStringLiteral("task_created"), QStringLiteral(R"({"title":"Т"})"));
    ProfileEntry mailOnly;
    mailOnly.id = QStringLiteral("u2");
    mailOnly.email = QStringLiteral("ivan@example.ru");
    row.actor = mailOnly;
    EXPECT_EQ(kRenderer.visualsFor(row, false, QStringLiteral("Иван")).plainText(),
              QStringLiteral("ivan@example.ru добавил(а) задачу: Т"));
    row.actor.reset();
    EXPECT_EQ(kRenderer.visualsFor(row, false, QStringLiteral("Елена")).plainText(),
              QStringLiteral("Елена добавила задачу: Т"));
}

TEST(ActivityEventRendererTest, UnknownTypeShowsItsRawTextOnTheHoverColour)
{
    // Even with self set to true, the raw type stands alone, without "Вы" in front.
    const ActivityEventVisuals visuals = kRenderer.visualsFor(rowOf(QStringLiteral("label_renamed"), {}), true);
    EXPECT_EQ(visuals.plainText(), QStringLiteral("label_renamed"));
    EXPECT_EQ(visuals.icon, ActivityBadgeIcon::History);
    EXPECT_TRUE(visuals.usesSurfaceHover);
}

TEST(ActivityEventRendererTest, DayHeadersCountCalendarDaysAcrossDaylightSavingAndTheNewYear)
{
    // Each case has its own "now", since the same day reads differently from another day. Dividing
    // elapsed hours by 24 would fail here: from midnight on 29 March to 00:30 on the 30th is only
    // 23.5 hours, yet the header must say "Вчера". Comparing day numbers within a year would fail
    // on 1 January. A day in the future gets its full date, like one further back than yesterday.
    struct Case
    {
        QDateTime now;
        QDate day;
        const char* header;
    };
    // Europe/Berlin: 29 March 2026 has 23 hours, 25 October 2026 has 25.
    const Case cases[] = {
        {QDateTime(QDate(2026, 3, 30), QTime(0, 30)), QDate(2026, 3, 29), "Вчера"},
        {QDateTime(QDate(2026, 3, 30), QTime(0, 30)), QDate(2026, 3, 30), "Сегодня"},
        {QDateTime(QDate(2026, 3, 30), QTime(23, 59)), QDate(2026, 3, 28), "28 марта • Суббота"},
        {QDateTime(QDate(2026, 10, 26), QTime(0, 10)), QDate(2026, 10, 25), "Вчера"},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 1)), QDate(2026, 12, 31), "Вчера"},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 1)), QDate(2026, 12, 30), "30 декабря • Среда"},
        {QDateTime(QDate(2026, 3, 5), QTime(12, 0)), QDate(2026, 3, 6), "6 марта • Пятница"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(ActivityEventRenderer(c.now).dayHeader(c.day), QString::fromUtf8(c.header));
    }
}

} // namespace
} // namespace korvane
