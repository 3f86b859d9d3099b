/*
 * Checks the rules behind the shell's keyboard shortcuts. A press built by key() goes into
 * resolveShellShortcut with a location and a set of bindings, and an intent or nothing comes out.
 * Further checks cover which project a location names and which tasks a shortcut acts on. The
 * tests share no state.
 */
#include "features/settings/domain/logical_key.h"
#include "features/shell/domain/shell_shortcuts.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Key code and text are set separately, so a case can pair Qt::Key_unknown with a Cyrillic letter.
// The text is read as UTF-8.
ShellKeyPress key(int qtKey, const char* text = "", Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return ShellKeyPress{qtKey, modifiers, QString::fromUtf8(text)};
}

TEST(ShellShortcutsTest, DefaultBindingsByLocation)
{
    struct Case
    {
        const char* path;
        ShellKeyPress press;
        std::optional<ShellIntent> intent;
    };
    // The location decides for plain keys: "1" sets a priority on "/today" but does nothing on
    // "/settings" or on "/projects" without an id, while Ctrl+N and F2 work on "/settings". Ctrl+K
    // arrives with the control character 0x0B as its text, so the letter has to come from the key
    // code. On a Russian layout "е" sits on the T key and "у" on the E key.
    const Case cases[] = {
        {"/today", key(Qt::Key_K, "\x0b", Qt::ControlModifier), ShellIntent::CommandPalette},
        {"/settings", key(Qt::Key_N, "", Qt::ControlModifier), ShellIntent::QuickAdd},
        {"/settings", key(Qt::Key_F2), ShellIntent::RenameProject},
        {"/today", key(Qt::Key_1, "1"), ShellIntent::Priority1},
        {"/projects/p1", key(Qt::Key_4, "4"), ShellIntent::Priority4},
        {"/settings", key(Qt::Key_1, "1"), std::nullopt},
        {"/projects", key(Qt::Key_1, "1"), std::nullopt},
        {"/today", key(Qt::Key_T, "t"), ShellIntent::RescheduleToday},
        {"/today", key(Qt::Key_unknown, "е"), ShellIntent::RescheduleToday},
        {"/inbox", key(Qt::Key_unknown, "у"), ShellIntent::OpenTask},
        {"/today", key(Qt::Key_T, "T", Qt::ShiftModifier), std::nullopt},
        {"/today", key(Qt::Key_T, "", Qt::ControlModifier), std::nullopt},
        {"/labels/l1", key(Qt::Key_Down), ShellIntent::MoveFocusDown},
        {"/search", key(Qt::Key_Up), ShellIntent::MoveFocusUp},
        {"/habits", key(Qt::Key_Up), std::nullopt},
        {"/today", key(Qt::Key_K, "k"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.press.text.toStdString() + " " + std::to_string(c.press.qtKey));
        EXPECT_EQ(resolveShellShortcut(defaultShortcutBindings(), QString::fromUtf8(c.path), c.press), c.intent);
    }
}

TEST(ShellShortcutsTest, CustomBindingsLoseTheLayoutCharacters)
{
    ShortcutBindings bindings = defaultShortcutBindings();
    // The second of the three flags is Alt, as carried by the two presses that match below.
    bindings[AppShortcutAction::RescheduleToday] = ShortcutBinding{characterKeyId(U'r'), false, true, false};
    const QString today = QStringLiteral("/today");
    EXPECT_EQ(resolveShellShortcut(bindings, today, key(Qt::Key_R, "", Qt::AltModifier)), ShellIntent::RescheduleToday);
    // The same key on the Russian layout reports "К".
    EXPECT_EQ(resolveShellShortcut(bindings, today, key(0x41A, "к", Qt::AltModifier)), ShellIntent::RescheduleToday);
    // A custom binding replaces the default instead of joining it: plain T stops working, and so
    // does "е", its counterpart on the Russian layout.
    EXPECT_EQ(resolveShellShortcut(bindings, today, key(Qt::Key_T, "t")), std::nullopt);
    EXPECT_EQ(resolveShellShortcut(bindings, today, key(Qt::Key_unknown, "е")), std::nullopt);
    // The other default keeps its extra characters.
    EXPECT_EQ(resolveShellShortcut(bindings, today, key(Qt::Key_unknown, "у")), ShellIntent::OpenTask);
    // An action missing from the bindings keeps its default.
    bindings.remove(AppShortcutAction::CommandPalette);
    EXPECT_EQ(resolveShellShortcut(bindings, today, key(Qt::Key_K, "", Qt::ControlModifier)),
              ShellIntent::CommandPalette);
}

TEST(ShellShortcutsTest, ActiveProjectOfALocation)
{
    EXPECT_EQ(activeProjectId(QStringLiteral("/projects/p1/guest")), QStringLiteral("p1"));
    EXPECT_EQ(activeProjectId(QStringLiteral("/projects/p1")), QStringLiteral("p1"));
    // An empty id after the slash counts as no project, not as a project named "".
    EXPECT_FALSE(activeProjectId(QStringLiteral("/projects/")).has_value());
    EXPECT_FALSE(activeProjectId(QStringLiteral("/today")).has_value());
}

} // namespace
} // namespace korvane

#include "features/shell/domain/shortcut_targets.h"

namespace korvane {
namespace {

TEST(ShortcutTargetsTest, SelectionFirstThenTheVisibleFocusedTask)
{
    const QStringList visible = {QStringLiteral("a"), QStringLiteral("b")};
    const QStringList three = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    // The selection is returned whole although none of x, y, z is visible; visibility only limits
    // the focused task.
    EXPECT_EQ(shortcutTargetIds(three, QStringLiteral("a"), visible), three);
    EXPECT_EQ(shortcutTargetIds({}, QStringLiteral("a"), visible), QStringList{QStringLiteral("a")});
    EXPECT_TRUE(shortcutTargetIds({}, QStringLiteral("gone"), visible).isEmpty());
    EXPECT_TRUE(shortcutTargetIds({}, std::nullopt, visible).isEmpty());

    EXPECT_EQ(singleShortcutTargetId({QStringLiteral("x")}, QStringLiteral("a"), visible), QStringLiteral("x"));
    // Two selected tasks give no single target, and the visible focused "a" does not step in for
    // them.
    EXPECT_FALSE(singleShortcutTargetId(three.mid(0, 2), QStringLiteral("a"), visible).has_value());
    EXPECT_EQ(singleShortcutTargetId({}, QStringLiteral("b"), visible), QStringLiteral("b"));
    EXPECT_FALSE(singleShortcutTargetId({}, QStringLiteral("gone"), visible).has_value());
}

} // namespace
} // namespace korvane
