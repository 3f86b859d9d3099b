/*
 * Follows keyboard shortcuts from key ids and labels through their JSON text to the database and
 * the provider that publishes them. A binding is a key id with three modifier flags, and the
 * bindings in force are the defaults with the stored overrides laid on top. The first tests check
 * the conversions alone. The controller tests share one fixture database per test and look at the
 * stored text after each write, since that text holds overrides and not the full set.
 */
#include "features/settings/application/settings_providers.h"
#include "features/settings/application/shortcut_bindings_controller.h"
#include "features/settings/domain/key_label.h"
#include "features/settings/domain/logical_key.h"
#include "features/settings/domain/settings_keys.h"
#include "features/settings/domain/shortcut_bindings.h"
#include "database/database_providers.h"
#include "support/database_fixture.h"

#include <QJsonDocument>

namespace korvane {
namespace {

using Action = AppShortcutAction;

// The flags come in the order ctrl, alt, shift, so key(110, true, false, true) is Ctrl + Shift +
// N. The id is 64 bits wide because ids such as 4294969346 (F2) do not fit in 32.
ShortcutBinding key(qint64 id, bool ctrl = false, bool alt = false, bool shift = false)
{
    return ShortcutBinding{id, ctrl, alt, shift};
}

// Lets two texts be compared by content, since QJsonObject equality ignores the order in which
// members were written. Text that is not a JSON object gives an empty object, not an error.
QJsonObject parse(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

TEST(ShortcutBindingsTest, DefaultsCoverAllNineActions)
{
    const ShortcutBindings defaults = defaultShortcutBindings();
    ASSERT_EQ(defaults.size(), 9);
    const QList<std::tuple<Action, const char*, const char*, ShortcutBinding>> expected{
        {Action::CommandPalette, "commandPalette", "Командная палитра", key(107, true)},
        {Action::QuickAdd, "quickAdd", "Быстро добавить задачу", key(110, true)},
        {Action::RenameProject, "renameProject", "Переименовать активный проект", key(4294969346)},
        {Action::RescheduleToday, "rescheduleToday", "Перенести на сегодня", key(116)},
        {Action::OpenTask, "openTask", "Открыть задачу", key(101)},
        {Action::Priority1, "priority1", "Приоритет 1 - срочно", key(49)},
        {Action::Priority2, "priority2", "Приоритет 2", key(50)},
        {Action::Priority3, "priority3", "Приоритет 3", key(51)},
        {Action::Priority4, "priority4", "Приоритет 4 - без", key(52)},
    };
    // The name is also the member name in the stored JSON, so it has to convert both ways.
    // Renaming an action there would cut users off from the override they stored under the old
    // name.
    for (const auto& [action, name, label, binding] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(appShortcutActionName(action), QString::fromUtf8(name));
        EXPECT_EQ(appShortcutActionFromName(QString::fromUtf8(name)), action);
        EXPECT_EQ(appShortcutActionLabel(action), QString::fromUtf8(label));
        EXPECT_EQ(defaults.value(action), binding);
    }
    EXPECT_EQ(defaults.value(Action::CommandPalette).label(), QStringLiteral("Ctrl + K"));
    EXPECT_EQ(defaults.value(Action::RenameProject).label(), QStringLiteral("F2"));
}

TEST(ShortcutBindingsTest, DecodingFallsBackToDefaultsForUnreadableText)
{
    // No value, a null string, an array, broken JSON, an object without a known action and the
    // JSON null must each give the full default set, not an empty one.
    for (const std::optional<QString>& text :
         {std::optional<QString>(), std::optional<QString>(QString()), std::optional<QString>(QStringLiteral("[1,2]")),
          std::optional<QString>(QStringLiteral("not json")), std::optional<QString>(QStringLiteral("{\"other\":{\"key\":1}}")),
          std::optional<QString>(QStringLiteral("null"))}) {
        SCOPED_TRACE(text.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(decodeShortcutBindings(text), defaultShortcutBindings());
    }
}

TEST(ShortcutBindingsTest, DecodingLaysValidOverridesOverTheDefaults)
{
    struct Case
    {
        const char* json;
        ShortcutBinding quickAdd;
    };
    // Only the key decides whether an override counts: it must be a whole number, so 110.5 and
    // "110" are refused while 110.0 passes. A flag counts as set only when it is the JSON value
    // true; 1 and "true" read as off. A valid override replaces the default whole, so
    // {"key":110,"ctrl":1} loses the default's Ctrl instead of inheriting it.
    const QList<Case> cases{
        {R"({"quickAdd":{"key":110,"ctrl":true,"shift":true}})", key(110, true, false, true)},
        {R"({"quickAdd":{"key":110.5,"ctrl":true}})", key(110, true)},  // invalid: default stays
        {R"({"quickAdd":{"key":"110","ctrl":true}})", key(110, true)},   // invalid: default stays
        {R"({"quickAdd":{"ctrl":true}})", key(110, true)},               // invalid: default stays
        {R"({"quickAdd":[110]})", key(110, true)},                       // invalid: default stays
        {R"({"quickAdd":{"key":110,"ctrl":1}})", key(110)},
        {R"({"quickAdd":{"key":110,"ctrl":"true","alt":false}})", key(110)},
        {R"({"quickAdd":{"key":110.0,"alt":true}})", key(110, false, true)},
        {R"({"quickAdd":{"key":4294969346,"ctrl":true,"alt":true,"shift":true},"unknown":{"key":1}})",
         key(4294969346, true, true, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        ShortcutBindings expected = defaultShortcutBindings();
        // The other eight actions stay at their defaults, so the comparison also shows that a bad
        // or unknown member does not disturb its neighbours.
        expected.insert(Action::QuickAdd, c.quickAdd);
        EXPECT_EQ(decodeShortcutBindings(QString::fromUtf8(c.json)), expected);
    }
}

TEST(ShortcutBindingsTest, BindingsRoundTripThroughJson)
{
    // The ids above 32 bits would break if a step narrowed them to int; a JSON number held as a
    // double is exact up to 2^53. The -1 shows that the conversion does no range check on ids.
    const QList<ShortcutBinding> bindings{
        key(107, true), key(4294969346, true, true, true), key(4294967323), key(32, false, false, true),
        key(1088, false, true), key(-1),
    };
    for (const ShortcutBinding& binding : bindings) {
        SCOPED_TRACE(binding.label().toStdString());
        EXPECT_EQ(ShortcutBinding::fromJson(parse(binding.toJson().toJson())), binding);
    }
}

TEST(ShortcutBindingsTest, BindingTextHasKeyThenCtrlAltShift)
{
    const QList<std::pair<ShortcutBinding, const char*>> cases{
        {key(110, true, true, true), R"({"key":110,"ctrl":true,"alt":true,"shift":true})"},
        {key(110, true, false, true), R"({"key":110,"ctrl":true,"shift":true})"},
        {key(32, false, true, true), R"({"key":32,"alt":true,"shift":true})"},
        {key(4294969346), R"({"key":4294969346})"},
    };
    // Compared as raw text and not through parse(), because the order of members and the absence
    // of flags that are off are what is checked here.
    for (const auto& [binding, text] : cases)
        EXPECT_EQ(binding.toJson().toJson(), QString::fromUtf8(text));
}

TEST(ShortcutBindingsTest, EqualityAndHashCoverAllFourFields)
{
    const ShortcutBinding base = key(110, true);
    EXPECT_EQ(base, key(110, true));
    EXPECT_EQ(qHash(base), qHash(key(110, true)));
    // Each of these differs from base in one field: the key, ctrl, alt, then shift. Unequal values
    // may share a hash in general, but a field left out of qHash would make its row collide here.
    for (const ShortcutBinding& other : {key(111, true), key(110), key(110, true, true), key(110, true, false, true)}) {
        EXPECT_NE(base, other);
        EXPECT_NE(qHash(base), qHash(other));
    }
}

TEST(ShortcutBindingsTest, KeyLabels)
{
    // Letter ids are the lower-case code points, yet labels show capitals: 107 reads as K, and the
    // Cyrillic 0x43C is capitalised as well. Keys with no id of their own are stored as
    // kKeyPlaneBase plus the Qt key code.
    const QList<std::pair<qint64, const char*>> cases{
        {kKeySpace, "Space"},      {kKeyArrowUp, "↑"},      {kKeyArrowDown, "↓"},
        {kKeyArrowLeft, "←"},      {kKeyArrowRight, "→"},   {kKeyEnter, "Enter"},
        {kKeyEscape, "Esc"},       {kKeyBackspace, "Backspace"}, {kKeyDelete, "Del"},
        {kKeyTab, "Tab"},          {107, "K"},              {49, "1"},
        {4294969346, "F2"},        {functionKeyId(12), "F12"}, {0x43C, "М"},
        {0x2c, ","},               {kKeyPlaneBase + Qt::Key_Home, "Home"}, {kKeyPlaneBase + Qt::Key_PageDown, "PgDown"},
    };
    for (const auto& [id, label] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(keyLabelFor(id), QString::fromUtf8(label));
    }
    // A code that Qt has no key for must still get some text, or the shortcut would look empty.
    // The exact wording is left open.
    EXPECT_FALSE(keyLabelFor(kKeyPlaneBase + 0x999).isEmpty());
    EXPECT_EQ(key(kKeyDelete, true, true, true).label(), QStringLiteral("Ctrl + Alt + Shift + Del"));
    EXPECT_EQ(key(kKeyArrowUp, false, true).label(), QStringLiteral("Alt + ↑"));
}

TEST(ShortcutBindingsTest, QtKeysMapToStoredIdentifiersAndBack)
{
    // Qt names letter keys by the capital (Key_K is 0x4B) while the stored id is the small letter
    // (107 is 0x6B), also for Cyrillic. Function keys run in sequence: F1 is 4294969345 and F35 is
    // 34 higher.
    const QList<std::pair<int, qint64>> cases{
        {Qt::Key_Space, 32},           {Qt::Key_1, 49},          {Qt::Key_4, 52},
        {Qt::Key_E, 101},              {Qt::Key_K, 107},         {Qt::Key_N, 110},
        {Qt::Key_T, 116},              {Qt::Key_Backspace, 4294967304}, {Qt::Key_Tab, 4294967305},
        {Qt::Key_Return, 4294967309},  {Qt::Key_Escape, 4294967323}, {Qt::Key_Delete, 4294967423},
        {Qt::Key_Down, 4294968065},    {Qt::Key_Left, 4294968066}, {Qt::Key_Right, 4294968067},
        {Qt::Key_Up, 4294968068},      {Qt::Key_F1, 4294969345}, {Qt::Key_F2, 4294969346},
        {Qt::Key_F35, 4294969379},     {Qt::Key_Home, kKeyPlaneBase + Qt::Key_Home},
        {0x41A /* К */, 0x43A},        {Qt::Key_Comma, 0x2C},
    };
    for (const auto& [qtKey, id] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(logicalKeyIdForQtKey(qtKey), id);
        EXPECT_EQ(qtKeyForLogicalKeyId(id), qtKey);
    }
    // Shift+Tab arrives as Backtab and the keypad's Enter apart from Return.
    EXPECT_EQ(logicalKeyIdForQtKey(Qt::Key_Backtab), kKeyTab);
    EXPECT_EQ(logicalKeyIdForQtKey(Qt::Key_Enter), kKeyEnter);
    EXPECT_EQ(logicalKeyIdForQtKey(Qt::Key_unknown), std::nullopt);
    // An id with no Qt key gives nullopt instead of a wrong key, and a binding with such an id
    // then has no activator, as the last check shows.
    EXPECT_EQ(qtKeyForLogicalKeyId(kKeyPlaneBase + 0x999), std::nullopt);
    EXPECT_EQ(qtKeyForLogicalKeyId(0x200000000), std::nullopt);

    EXPECT_EQ(key(107, true, false, true).activator(), QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_K));
    EXPECT_EQ(key(kKeyPlaneBase + 0x999).activator(), std::nullopt);
}

// Every helper builds a new object over the same test database, so nothing passes from one call to
// the next except the stored text. A controller that kept overrides in memory would fail these
// tests.
class ShortcutBindingsControllerTest : public test::DatabaseFixture
{
protected:
    ShortcutBindingsController controller() { return ShortcutBindingsController(SettingsRepository(db())); }
    std::optional<QString> stored() { return SettingsRepository(db()).readValue(kShortcutBindingsKey); }
    void store(const QString& text) { SettingsRepository(db()).writeValue(kShortcutBindingsKey, text); }
};

TEST_F(ShortcutBindingsControllerTest, SetBindingStoresOnlyOverrides)
{
    controller().setBinding(Action::QuickAdd, key(110, true, false, true));
    EXPECT_EQ(parse(*stored()), parse(QStringLiteral(R"({"quickAdd":{"key":110,"ctrl":true,"shift":true}})")));

    controller().setBinding(Action::OpenTask, key(kKeyEnter));
    EXPECT_EQ(decodeShortcutBindings(stored()).value(Action::OpenTask), key(kKeyEnter));
    EXPECT_EQ(decodeShortcutBindings(stored()).value(Action::QuickAdd), key(110, true, false, true));

    // Back to a default: its member goes; the last one leaves the empty text.
    controller().setBinding(Action::QuickAdd, key(110, true));
    EXPECT_EQ(parse(*stored()), parse(QStringLiteral(R"({"openTask":{"key":4294967309}})")));
    controller().setBinding(Action::OpenTask, defaultShortcutBinding(Action::OpenTask));
    // An optional equals QString() only if it holds a value, so this also checks that the setting
    // is still there with empty text and was not removed.
    EXPECT_EQ(stored(), QString());
    EXPECT_EQ(decodeShortcutBindings(stored()), defaultShortcutBindings());
}

TEST_F(ShortcutBindingsControllerTest, ResetBindingKeepsEveryOtherMember)
{
    // OpenTask has no override here, so resetting it must change nothing. The unknown action and
    // the malformed priority1 have to survive both resets: the controller edits the stored object
    // and does not rebuild it from the decoded bindings.
    store(QStringLiteral(R"({"quickAdd":{"key":1},"someday":{"key":2},"priority1":"broken"})"));
    controller().resetBinding(Action::OpenTask);
    EXPECT_EQ(parse(*stored()), parse(QStringLiteral(R"({"quickAdd":{"key":1},"someday":{"key":2},"priority1":"broken"})")));

    controller().resetBinding(Action::QuickAdd);
    EXPECT_EQ(parse(*stored()), parse(QStringLiteral(R"({"someday":{"key":2},"priority1":"broken"})")));
}

TEST_F(ShortcutBindingsControllerTest, StoredTextKeepsBindingMemberOrder)
{
    controller().setBinding(Action::QuickAdd, key(110, true, true, true));
    EXPECT_EQ(stored(), QStringLiteral(R"({"quickAdd":{"key":110,"ctrl":true,"alt":true,"shift":true}})"));

    // Members already stored (even in another order) come back in binding order,
    // actions in their fixed order, unknown members after them, a new one last.
    store(QStringLiteral(R"({"zeta":{"shift":true,"key":1},"priority1":{"key":9},"openTask":{"shift":true,"alt":true,"key":5}})"));
    controller().setBinding(Action::CommandPalette, key(112, true, false, true));
    EXPECT_EQ(stored(), QStringLiteral(R"({"openTask":{"key":5,"alt":true,"shift":true},"priority1":{"key":9},)"
                                       R"("zeta":{"key":1,"shift":true},"commandPalette":{"key":112,"ctrl":true,"shift":true}})"));
}

TEST_F(ShortcutBindingsControllerTest, UnreadableOverridesStartOver)
{
    // Text that does not parse counts as having no overrides, so the write replaces it and the
    // result holds the new binding alone.
    store(QStringLiteral("[not an object"));
    controller().setBinding(Action::Priority1, key(kKeyF1));
    EXPECT_EQ(parse(*stored()), parse(QStringLiteral(R"({"priority1":{"key":4294969345}})")));
}

TEST_F(ShortcutBindingsControllerTest, ResetAllStoresTheEmptyText)
{
    controller().setBinding(Action::QuickAdd, key(kKeyF1));
    controller().resetAll();
    EXPECT_EQ(stored(), QString());
}

// Nine overrides with function keys and all three modifiers need about 620
// characters; settings values are not capped, so every one of them is kept.
TEST_F(ShortcutBindingsControllerTest, NineFullOverridesAreAllStored)
{
    ShortcutBindings expected;
    int number = 1;
    for (Action action : allAppShortcutActions()) {
        // The counter gives the actions F1 to F9 in turn. As no two share a key, a binding stored
        // under the wrong action shows up in the comparison.
        const ShortcutBinding binding = key(functionKeyId(number++), true, true, true);
        controller().setBinding(action, binding);
        expected.insert(action, binding);
    }
    EXPECT_GT(stored()->size(), 500);
    EXPECT_EQ(decodeShortcutBindings(stored()), expected);
}

TEST_F(ShortcutBindingsControllerTest, ProviderFollowsTheStoredOverrides)
{
    ProviderScope scope;
    // The provider and the controller read through the scope must work on the fixture's database,
    // so this has to come before the first read.
    scope.overrideWithValue(databaseProvider, &db());
    const auto bindings = scope.read(shortcutBindingsProvider);
    // The stored value reaches the provider through the event loop, so the queue is drained before
    // looking, here and again after the write. The object read once above is kept, which shows
    // that it follows the change without a second read.
    test::drainEvents();
    ASSERT_TRUE(bindings->value().hasData());
    EXPECT_EQ(bindings->value().value(), defaultShortcutBindings());

    scope.read(shortcutBindingsControllerProvider)->setBinding(Action::CommandPalette, key(112, true, false, true));
    test::drainEvents();
    EXPECT_EQ(bindings->value().value().value(Action::CommandPalette), key(112, true, false, true));
}

} // namespace
} // namespace korvane
