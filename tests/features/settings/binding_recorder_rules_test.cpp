/*
 * Checks what the shortcut recorder does with a key event: ignore it, cancel, refuse it with a
 * message, or record a binding. takenBindings first builds a map from binding to action, leaving
 * out the action being edited, and decideRecorderKey then judges one event against that map.
 * Russian letters are translated to the Latin key in the same place, so conflicts and stored
 * bindings don't depend on the active layout. The error texts are compared exactly, so rewording a
 * message means changing it here too.
 */
#include "features/settings/domain/binding_recorder_rules.h"
#include "features/settings/domain/layout_key.h"
#include "features/settings/domain/shortcut_bindings.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using Kind = RecorderDecision::Kind;

// Builds a first key-down that is not an auto-repeat; the release and repeat cases spell out the
// event by hand because they differ in those first two flags.
RecorderKeyEvent press(int qtKey, bool ctrl = false, bool alt = false, bool shift = false)
{
    return {true, false, qtKey, ctrl, alt, shift};
}

TEST(BindingRecorderRulesTest, KeyDecisions)
{
    // Priority1 is the action being edited, so its own key "1" is not in the map and can be
    // recorded again.
    const auto taken = takenBindings(defaultShortcutBindings(), AppShortcutAction::Priority1);
    const QString reserved = QStringLiteral("Эта клавиша зарезервирована для навигации по списку.");
    const struct
    {
        const char* name;
        RecorderKeyEvent event;
        Kind kind;
        QString error;
        // Letters are stored by their lower-case code: Qt::Key_K is 0x4B, yet the binding holds
        // 107, which is 'k'. The id used for Delete does not fit in 32 bits, so key ids need a
        // 64-bit type.
        ShortcutBinding binding;
    } cases[] = {
        {"release", {false, false, Qt::Key_K, true, false, false}, Kind::Ignore, {}, {}},
        {"auto-repeat", {true, true, Qt::Key_K, true, false, false}, Kind::Ignore, {}, {}},
        {"Control alone", press(Qt::Key_Control, true), Kind::Ignore, {}, {}},
        {"Shift alone", press(Qt::Key_Shift, false, false, true), Kind::Ignore, {}, {}},
        {"Alt alone", press(Qt::Key_Alt, false, true), Kind::Ignore, {}, {}},
        {"Meta alone", press(Qt::Key_Meta), Kind::Ignore, {}, {}},
        {"Escape", press(Qt::Key_Escape), Kind::Cancel, {}, {}},
        {"Control+Escape", press(Qt::Key_Escape, true), Kind::Cancel, {}, {}},
        {"Shift+Tab", press(Qt::Key_Backtab, false, false, true), Kind::Refuse, reserved, {}},
        {"Tab", press(Qt::Key_Tab), Kind::Refuse, reserved, {}},
        {"Control+Up", press(Qt::Key_Up, true), Kind::Refuse, reserved, {}},
        {"Control+Left", press(Qt::Key_Left, true), Kind::Refuse, reserved, {}},
        {"Right", press(Qt::Key_Right), Kind::Refuse, reserved, {}},
        {"Down", press(Qt::Key_Down), Kind::Refuse, reserved, {}},
        {"Control+K is the palette's", press(Qt::Key_K, true), Kind::Refuse,
         QStringLiteral("Ctrl + K уже занято: «Командная палитра»."), {}},
        // Ctrl+Л on the Russian layout is the same key as Ctrl+K.
        {"Control+Л is the palette's", press(0x41B, true), Kind::Refuse,
         QStringLiteral("Ctrl + K уже занято: «Командная палитра»."), {}},
        {"Е is T: today's", press(0x415), Kind::Refuse, QStringLiteral("T уже занято: «Перенести на сегодня»."), {}},
        {"T is today's", press(Qt::Key_T), Kind::Refuse, QStringLiteral("T уже занято: «Перенести на сегодня»."), {}},
        {"F2 is rename's", press(Qt::Key_F2), Kind::Refuse,
         QStringLiteral("F2 уже занято: «Переименовать активный проект»."), {}},
        {"Control+K with Shift is free", press(Qt::Key_K, true, false, true), Kind::Record, {}, {107, true, false, true}},
        {"Control+Alt+Shift+Delete", press(Qt::Key_Delete, true, true, true), Kind::Record, {},
         {0x10000007F, true, true, true}},
        {"Control+Р records the Latin H", press(0x420, true), Kind::Record, {}, {'h', true, false, false}},
        {"its own current key 1 is free", press(Qt::Key_1), Kind::Record, {}, {49, false, false, false}},
        {"Alt+9", press(Qt::Key_9, false, true), Kind::Record, {}, {57, false, true, false}},
    };
    // The table fixes the rules side by side: Escape cancels even with Control held, Tab and the
    // arrows are refused with or without modifiers, and modifiers are part of a binding, so
    // Control+K is taken while Control+Shift+K is free.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RecorderDecision decision = decideRecorderKey(c.event, taken);
        EXPECT_EQ(decision.kind, c.kind);
        EXPECT_EQ(decision.error, c.error);
        // Only a recorded decision has a binding to compare; the other rows leave that column
        // empty.
        if (c.kind == Kind::Record)
            EXPECT_EQ(decision.binding, c.binding);
    }
}

TEST(BindingRecorderRulesTest, TakenHoldsOtherActionsEffectiveBindings)
{
    ShortcutBindings bindings = defaultShortcutBindings();
    // Priority 2 moved away from "2"; "2" is free again for the others.
    bindings[AppShortcutAction::Priority2] = ShortcutBinding{'9', false, true, false};
    // The map is built from the bindings in force, not the defaults. With Priority 2 moved to
    // Alt+9, plain "2" can be recorded and Alt+9 is reported as taken by Priority 2.
    const auto taken = takenBindings(bindings, AppShortcutAction::Priority1);
    EXPECT_EQ(decideRecorderKey(press(Qt::Key_2), taken).kind, Kind::Record);
    EXPECT_EQ(decideRecorderKey(press(Qt::Key_9, false, true), taken).error,
              QStringLiteral("Alt + 9 уже занято: «Приоритет 2»."));
    EXPECT_FALSE(taken.contains(defaultShortcutBinding(AppShortcutAction::Priority1)));

    // Two others sharing one binding: the later action in order is named.
    bindings[AppShortcutAction::Priority3] = ShortcutBinding{'9', false, true, false};
    EXPECT_EQ(takenBindings(bindings, AppShortcutAction::Priority1).value(ShortcutBinding{'9', false, true, false}),
              AppShortcutAction::Priority3);
}

TEST(BindingRecorderRulesTest, RussianLettersMapToTheLatinKeyInTheirPlace)
{
    // Some Russian letters sit on punctuation keys, such as "х" on "[" and "ё" on the backtick.
    // Latin letters and digits come back unchanged, so the mapping can be applied without knowing
    // which layout is active.
    const std::pair<char16_t, char16_t> pairs[] = {{u'л', u'k'}, {u'е', u't'}, {u'у', u'e'}, {u'т', u'n'},
                                                   {u'х', u'['}, {u'ё', u'`'}, {u'k', u'k'}, {u'1', u'1'}};
    for (const auto& [from, to] : pairs) {
        SCOPED_TRACE(int(from));
        EXPECT_EQ(latinLayoutKeyId(qint64(from)), qint64(to));
    }
}

} // namespace
} // namespace korvane
