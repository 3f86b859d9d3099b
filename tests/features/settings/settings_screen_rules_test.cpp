/*
 * Runs the functions behind the settings screen over tables of input and expected result: section
 * ids, option lists, Russian labels, edits of the quick-add list and accent presets. They are
 * called with plain values and their results compared directly, with no window or database, so the
 * tests do not depend on each other. Where a loop walks a table, SCOPED_TRACE puts the row's name
 * or input in the failure message.
 */
#include "features/settings/domain/accent_preset.h"
#include "features/settings/domain/quick_add_action_edits.h"
#include "features/settings/domain/settings_choice.h"
#include "features/settings/domain/settings_section.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvane {
namespace {

using QA = QuickAddAction;

TEST(SettingsSectionTest, FromIdMatchesExactIdsOnly)
{
    const struct
    {
        const char* id;
        std::optional<SettingsSection> section;
    } cases[] = {
        {"appearance", SettingsSection::Appearance},
        {"sync", SettingsSection::Sync},
        {"notifications", SettingsSection::Notifications},
        {"shortcuts", SettingsSection::Shortcuts},
        {"defaults", SettingsSection::Defaults},
        {"quick-add", SettingsSection::QuickAdd},
        {"automation", SettingsSection::Automation},
        {"about", SettingsSection::About},
        {"quickAdd", std::nullopt}, // the constant's name is no id
        {"", std::nullopt},
        {"Sync", std::nullopt},
        {"sync ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(settingsSectionFromId(QString::fromUtf8(c.id)), c.section);
    }
    EXPECT_EQ(settingsSectionTitle(SettingsSection::QuickAdd), QStringLiteral("Быстрое добавление"));
}

TEST(SettingsChoiceTest, StoredValueOutsideTheListIsShownAsItsOwnEntry)
{
    // Joins the labels with a bar so that one string comparison checks the wording, the order and
    // the number of entries. The value behind an entry is not compared here.
    const auto labels = [](const QList<SettingsChoice>& choices) {
        QStringList texts;
        for (const SettingsChoice& choice : choices)
            texts << choice.label;
        return texts.join(u'|');
    };
    // A stored number that the list lacks takes its numeric place: 45 lands between 30 and 60, 21
    // before 30 and 400 after 90. A listed one adds nothing. Leads are in minutes, so 240 reads as
    // 4 hours and 10080 as 7 days (7 * 1440). Week days count from Monday as 1, so 3 falls between
    // Monday and Sunday, which is 7.
    const struct
    {
        const char* name;
        QList<SettingsChoice> choices;
        const char* expected;
    } cases[] = {
        {"archive listed", autoArchiveDayChoices(60), "30 дней|60 дней|90 дней"},
        {"archive 45 days", autoArchiveDayChoices(45), "30 дней|45 дней|60 дней|90 дней"},
        {"archive 21 days", autoArchiveDayChoices(21), "21 день|30 дней|60 дней|90 дней"},
        {"archive 400 days", autoArchiveDayChoices(400), "30 дней|60 дней|90 дней|400 дней"},
        {"delete 60 days", autoDeleteDayChoices(60), "30 дней|60 дней|90 дней|180 дней|Год"},
        {"delete 2 days", autoDeleteDayChoices(2), "2 дня|30 дней|90 дней|180 дней|Год"},
        {"lead 30 minutes", deadlineLeadChoices(30), "Не заранее|За 30 минут|За час|За 3 часа|За день|За 2 дня"},
        {"lead 4 hours", deadlineLeadChoices(240), "Не заранее|За час|За 3 часа|За 4 часа|За день|За 2 дня"},
        {"lead 1 week", deadlineLeadChoices(10080), "Не заранее|За час|За 3 часа|За день|За 2 дня|За 7 дней"},
        // Zero or less means no early alert: that is the listed "Не заранее".
        {"lead negative", deadlineLeadChoices(-5), "Не заранее|За час|За 3 часа|За день|За 2 дня"},
        {"first day Wednesday", firstDayOfWeekChoices(3), "Понедельник|Среда|Воскресенье"},
        {"first day Sunday", firstDayOfWeekChoices(7), "Понедельник|Воскресенье"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(labels(c.choices), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(shownDeadlineLead(-5), 0);
    EXPECT_EQ(shownDeadlineLead(30), 30);
}

TEST(SettingsChoiceTest, TimeOfDayAndCountLabels)
{
    // Minutes since midnight: 545 is 9 * 60 + 5, with both parts padded to two digits, and 1439 is
    // the last minute of a day. A negative count is shown as midnight.
    const std::pair<int, const char*> times[] = {{545, "09:05"}, {0, "00:00"}, {540, "09:00"}, {1439, "23:59"}, {-30, "00:00"}};
    for (const auto& [minutes, text] : times) {
        SCOPED_TRACE(minutes);
        EXPECT_EQ(minutesOfDayLabel(minutes), QString::fromUtf8(text));
    }
    // Russian picks the noun form by the last digit, except that 11 to 14 take the form of 5. So
    // 22 goes with 3 and 101 with 1, but 11 and 111 do not go with 1.
    const std::pair<int, const char*> days[] = {{1, "1 день"}, {3, "3 дня"}, {5, "5 дней"}, {11, "11 дней"},
                                                {14, "14 дней"}, {22, "22 дня"}, {101, "101 день"}, {111, "111 дней"}};
    for (const auto& [count, text] : days) {
        SCOPED_TRACE(count);
        EXPECT_EQ(dayCountLabel(count), QString::fromUtf8(text));
    }
    EXPECT_EQ(leadTimeLabel(1), QStringLiteral("За 1 минуту"));
    EXPECT_EQ(leadTimeLabel(120), QStringLiteral("За 2 часа"));
}

TEST(QuickAddActionEditsTest, HideShowAndReorderMakeTheWholeNewList)
{
    // The last argument of a move is a gap in the list as it stood before the move, not the final
    // index. Moving item 0 to gap 3 puts it at the end, and item 1 stays put for gaps 1 and 2, the
    // two that touch it. An index out of range returns the list unchanged.
    const QList<QA> three{QA::DueDate, QA::Priority, QA::Reminder};
    const struct
    {
        const char* name;
        QList<QA> result;
        QList<QA> expected;
    } cases[] = {
        {"first below the last", reorderedQuickAddActions(three, 0, 3), {QA::Priority, QA::Reminder, QA::DueDate}},
        {"last to the top", reorderedQuickAddActions(three, 2, 0), {QA::Reminder, QA::DueDate, QA::Priority}},
        {"onto its own gap", reorderedQuickAddActions(three, 1, 1), three},
        {"just below itself", reorderedQuickAddActions(three, 1, 2), three},
        {"out of range", reorderedQuickAddActions(three, 5, 0), three},
        {"hide the middle", withoutQuickAddActionAt(three, 1), {QA::DueDate, QA::Reminder}},
        {"show appends at the end", withQuickAddActionShown(three, QA::Deadline),
         {QA::DueDate, QA::Priority, QA::Reminder, QA::Deadline}},
        {"hide the last one", withoutQuickAddActionAt({QA::Priority}, 0), {}},
        {"hidden in declaration order", hiddenQuickAddActions({QA::Reminder}), {QA::DueDate, QA::Deadline, QA::Priority}},
    };
    // Compared as vectors: Qt 6.4's QList == hands memcmp a null pointer when one of
    // two empty lists never had storage, which UndefinedBehaviorSanitizer stops on.
    const auto items = [](const QList<QA>& list) { return std::vector<QA>(list.begin(), list.end()); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(items(c.result), items(c.expected));
    }
    // Hiding the last button stores "-", which reads back as no buttons, not the defaults.
    EXPECT_EQ(encodeQuickAddActions({}), QStringLiteral("-"));
    EXPECT_TRUE(decodeQuickAddActions(encodeQuickAddActions({})).isEmpty());
}

TEST(AccentPresetTest, SelectionFollowsTheUserAccent)
{
    const QList<AccentPreset> presets = accentPresets();
    ASSERT_EQ(presets.size(), 10);
    const AccentColor teal = AccentColor::fromArgb(0xFF14B8A6);
    const AccentColor blue = AccentColor::fromArgb(0xFF4D8DFF);
    const AccentColor own = AccentColor::fromArgb(0xFF123456);
    // Preset 0 stands for having no user accent: nullopt selects it, its own colour does not. A
    // plain comparison of swatch and accent would get the teal row wrong.
    const struct
    {
        const char* name;
        std::optional<AccentColor> accent;
        int selectedPreset; // -1: none
        bool custom;
    } cases[] = {
        {"no accent", std::nullopt, 0, false},
        {"a preset colour", blue, 1, false},
        // The theme's own teal stored as a user accent is a colour of the user's own.
        {"teal stored", teal, -1, true},
        {"own colour", own, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Walks the whole list so that a second selected preset fails too. With -1 no index
        // matches, so none may be selected.
        for (int i = 0; i < presets.size(); ++i)
            EXPECT_EQ(isAccentPresetSelected(presets[i], c.accent), i == c.selectedPreset) << i;
        EXPECT_EQ(isCustomAccent(c.accent), c.custom);
    }
    EXPECT_EQ(accentPresetSwatch(presets[0]), teal);
}

} // namespace
} // namespace korvane
