/*
 * Pins down the text form in which the list of quick-add buttons is stored: comma-separated keys
 * in display order, with a dash for a list that is deliberately empty. Decoding is checked on tidy
 * and untidy text, then encoding is fed back through decoding, and finally the key and label of
 * each action are compared.
 */
#include "features/settings/domain/quick_add_action.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using Actions = QList<QuickAddAction>;
constexpr auto Due = QuickAddAction::DueDate;
constexpr auto Deadline = QuickAddAction::Deadline;
constexpr auto Priority = QuickAddAction::Priority;
constexpr auto Reminder = QuickAddAction::Reminder;

TEST(QuickAddActionCodecTest, DecodesStoredText)
{
    struct Case
    {
        std::optional<QString> text;
        Actions expected;
    };
    // Missing and empty text both mean the default four, while a dash means none. Otherwise keys
    // are trimmed, unknown ones dropped and repeats ignored after the first, so "reminder,
    // due,reminder" gives reminder, due. Case counts, so "Due" is unknown, and text without any
    // known key gives an empty list, not the defaults.
    const QList<Case> cases{
        {std::nullopt, {Due, Deadline, Priority, Reminder}},
        {QString(), {Due, Deadline, Priority, Reminder}},
        {QStringLiteral("-"), {}},
        {QStringLiteral("reminder, due,reminder"), {Reminder, Due}},
        {QStringLiteral("due,foo"), {Due}},
        {QStringLiteral("foo"), {}},
        {QStringLiteral(" priority ,\tdeadline"), {Priority, Deadline}},
        {QStringLiteral("Due"), {}},
        {QStringLiteral(",,"), {}},
        {QStringLiteral("deadline,due,priority,reminder"), {Deadline, Due, Priority, Reminder}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(decodeQuickAddActions(c.text), c.expected);
    }
}

TEST(QuickAddActionCodecTest, EncodingRoundTripsAndEmptyStaysEmpty)
{
    EXPECT_EQ(encodeQuickAddActions({}), QStringLiteral("-"));
    EXPECT_EQ(encodeQuickAddActions({Reminder, Due}), QStringLiteral("reminder,due"));
    // The empty list matters most here: were it written as empty text, it would come back as all
    // four actions.
    for (const Actions& actions : QList<Actions>{{}, {Due}, {Reminder, Priority}, {Due, Deadline, Priority, Reminder}}) {
        SCOPED_TRACE(encodeQuickAddActions(actions).toStdString());
        EXPECT_EQ(decodeQuickAddActions(encodeQuickAddActions(actions)), actions);
    }
}

TEST(QuickAddActionCodecTest, KeysAndLabels)
{
    const QList<std::tuple<QuickAddAction, const char*, const char*>> cases{
        {Due, "due", "Срок"},
        {Deadline, "deadline", "Дедлайн"},
        {Priority, "priority", "Приоритет"},
        {Reminder, "reminder", "Напоминание"},
    };
    for (const auto& [action, key, label] : cases) {
        EXPECT_EQ(quickAddActionKey(action), QString::fromUtf8(key));
        EXPECT_EQ(quickAddActionLabel(action), QString::fromUtf8(label));
    }
}

} // namespace
} // namespace korvane
