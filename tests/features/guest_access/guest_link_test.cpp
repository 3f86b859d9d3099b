/*
 * Checks the guest link rules that need no server: reading a link from JSON, deciding whether it
 * is usable, wording its descriptions and validating a draft. Most cases sit in tables of inputs
 * and expected results, while the wording test changes one link step by step. The current time is
 * passed in where expiry matters, so those cases are exact to the second and do not depend on the
 * clock.
 */
#include "features/guest_access/domain/guest_link.h"
#include "features/guest_access/domain/guest_link_draft.h"
#include "features/guest_access/domain/guest_link_summary.h"
#include "support/test_values.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace korvane {

namespace {

using test::json;

const QDateTime kNow = QDateTime(QDate(2026, 3, 10), QTime(12, 0));

} // namespace

TEST(GuestLinkTest, ReadsServerRows)
{
    // Flags count only as real JSON booleans: the string "true" and the number 1 leave a flag at
    // its default, which is false except for project info, where a missing, null or 0 value stays
    // true. Scope names are case-sensitive, so Selected_Tasks falls back to AllOpenTasks, as 42
    // does. The display name is the trimmed label, else one built from the trimmed token suffix,
    // else the general text.
    const struct {
        const char* row;
        GuestScope scope;
        bool isActive;
        bool showCompleted;
        bool showProjectInfo;
        const char* displayName;
    } cases[] = {
        {R"({"id":"g1"})", GuestScope::AllOpenTasks, false, false, true, "Гостевая ссылка"},
        {R"({"scope":"selected_sections","is_active":true,"show_completed":true})", GuestScope::SelectedSections, true,
         true, true, "Гостевая ссылка"},
        {R"({"scope":"Selected_Tasks","is_active":"true","show_project_info":false})", GuestScope::AllOpenTasks, false,
         false, false, "Гостевая ссылка"},
        {R"({"scope":"event_calendar","show_completed":1,"show_project_info":null,"token_suffix":" x9z "})",
         GuestScope::EventCalendar, false, false, true, "Ссылка …x9z"},
        {R"({"scope":42,"label":"  Для заказчика ","token_suffix":"x9z"})", GuestScope::AllOpenTasks, false, false, true,
         "Для заказчика"},
        {R"({"label":"   ","show_project_info":0})", GuestScope::AllOpenTasks, false, false, true, "Гостевая ссылка"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const GuestLink link = GuestLink::fromJson(json(c.row));
        EXPECT_EQ(link.scope, c.scope);
        EXPECT_EQ(link.isActive, c.isActive);
        EXPECT_EQ(link.showCompleted, c.showCompleted);
        EXPECT_EQ(link.showProjectInfo, c.showProjectInfo);
        EXPECT_EQ(link.displayName(), QString::fromUtf8(c.displayName));
    }
    // A numeric id is accepted and becomes text, the UTC expiry must come out as the same moment
    // in local time, and a null access time becomes nullopt.
    const GuestLink link = GuestLink::fromJson(json(
        R"({"id":7,"has_password":true,"show_task_notes":true,"show_assignees":true,
            "expires_at":"2026-03-01T09:30:00.000Z","last_access_at":null,"section_ids":["s1"]})"));
    EXPECT_EQ(link.id, QStringLiteral("7"));
    EXPECT_TRUE(link.hasPassword && link.showTaskNotes && link.showAssignees);
    EXPECT_EQ(link.expiresAt, QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC).toLocalTime());
    EXPECT_EQ(link.lastAccessAt, std::nullopt);
}

TEST(GuestLinkTest, UsableOnlyWhileActiveAndBeforeExpiry)
{
    // A link ending exactly at kNow is already expired, while one ending a second later still
    // works. In the last row the link is both paused and expired, and the paused reason wins.
    const struct {
        bool active;
        std::optional<QDateTime> expires;
        bool expired;
        bool usable;
        std::optional<QString> reason;
    } cases[] = {
        {true, std::nullopt, false, true, std::nullopt},
        {true, kNow.addSecs(1), false, true, std::nullopt},
        {true, kNow, true, false, QStringLiteral("Срок действия истёк")},
        {false, std::nullopt, false, false, QStringLiteral("Приостановлена")},
        {false, kNow.addDays(-1), true, false, QStringLiteral("Приостановлена")},
    };
    for (const auto& c : cases) {
        GuestLink link;
        link.isActive = c.active;
        link.expiresAt = c.expires;
        EXPECT_EQ(link.isExpired(kNow), c.expired);
        EXPECT_EQ(link.isUsable(kNow), c.usable);
        EXPECT_EQ(guestLinkUnusableReason(link, kNow), c.reason);
    }
}

TEST(GuestLinkTest, SummaryAndVisibilityLines)
{
    GuestLink link;
    link.scope = GuestScope::SelectedTasks;
    link.lastAccessAt = QDateTime(QDate(2026, 3, 5), QTime(14, 7));
    link.showProjectInfo = true;
    // Parts come in a fixed order: scope, expiry, last opening. A missing expiry gets its own
    // wording, whereas a missing opening is dropped, as the second summary shows.
    EXPECT_EQ(guestLinkSummary(link), QStringLiteral("Выбранные задачи · Без срока · Открывали 5 мар., 14:07"));
    EXPECT_EQ(guestLinkVisibility(link), QStringLiteral("Видно: информация"));

    link.scope = GuestScope::AllOpenTasks;
    link.lastAccessAt.reset();
    // The summary shows the date alone, so 23:59:59 on 31 December still reads as that day.
    link.expiresAt = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    link.showCompleted = link.showTaskNotes = link.showAssignees = true;
    EXPECT_EQ(guestLinkSummary(link), QStringLiteral("Все активные задачи · До 31 декабря 2026"));
    EXPECT_EQ(guestLinkVisibility(link), QStringLiteral("Видно: выполненные, описания, исполнители, информация"));

    link.showCompleted = link.showTaskNotes = link.showAssignees = link.showProjectInfo = false;
    // With nothing extra to show there is no line at all, not a heading with an empty list.
    EXPECT_EQ(guestLinkVisibility(link), std::nullopt);
}

TEST(GuestLinkDraftTest, ValidatesInOrder)
{
    const auto draft = [](GuestScope scope, QStringList sections, QStringList tasks, std::optional<QDateTime> expires,
                          std::optional<QString> password) {
        GuestLinkDraft d;
        d.scope = scope;
        d.sectionIds = sections;
        d.taskIds = tasks;
        d.expiresAt = expires;
        d.password = password;
        return d;
    };
    const QStringList one{QStringLiteral("x")};
    // The first problem found is the one reported, in the order selection, expiry, password: the
    // SelectedTasks row breaks all three rules and yields the task message. An expiry equal to now
    // is too early. Spaces around a password do not count, so " abc " has 3 characters and fails
    // where abcd passes, and an empty password means none.
    const struct {
        GuestLinkDraft draft;
        std::optional<QString> message;
    } cases[] = {
        {GuestLinkDraft{}, std::nullopt},
        {draft(GuestScope::AllOpenTasks, {}, {}, std::nullopt, std::nullopt), std::nullopt},
        {draft(GuestScope::SelectedSections, {}, one, std::nullopt, std::nullopt),
         QStringLiteral("Выберите хотя бы один раздел.")},
        {draft(GuestScope::SelectedSections, one, {}, std::nullopt, std::nullopt), std::nullopt},
        {draft(GuestScope::SelectedTasks, one, {}, kNow.addDays(-1), QStringLiteral("ab")),
         QStringLiteral("Выберите хотя бы одну задачу.")},
        {draft(GuestScope::EventCalendar, {}, {}, kNow, QStringLiteral("ab")),
         QStringLiteral("Срок действия должен быть в будущем.")},
        {draft(GuestScope::EventCalendar, {}, {}, kNow.addSecs(1), QStringLiteral(" abc ")),
         QStringLiteral("Пароль - минимум 4 символа.")},
        {draft(GuestScope::AllOpenTasks, {}, {}, std::nullopt, QStringLiteral("abcd")), std::nullopt},
        {draft(GuestScope::AllOpenTasks, {}, {}, std::nullopt, QString()), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.draft.validate(kNow), c.message) << c.message.value_or(QStringLiteral("-")).toStdString();
}

} // namespace korvane
