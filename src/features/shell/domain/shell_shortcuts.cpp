/*
 * Turns a key press into a shell intent, given the user's bindings and the current path.
 * resolveShellShortcut tries the configurable bindings first, then, on task locations only, the
 * fixed arrow keys and the letter aliases of two default bindings. The path helpers decide which
 * locations count as task lists and which project a path names.
 */
#include "features/shell/domain/shell_shortcuts.h"

#include "features/settings/domain/layout_key.h"
#include "features/settings/domain/logical_key.h"

namespace korvane {

namespace {

// A key without a logical id matches nothing. Otherwise the key may match directly or through its
// Latin counterpart, and the modifiers must then agree exactly.
bool pressMatches(const ShortcutBinding& binding, const ShellKeyPress& press)
{
    const std::optional<qint64> keyId = logicalKeyIdForQtKey(press.qtKey);
    // A letter typed on the Russian layout counts as the Latin key in its place.
    if (!keyId || (*keyId != binding.keyId && latinLayoutKeyId(*keyId) != binding.keyId))
        return false;
    // Keypad and Meta are dropped before comparing, as a binding has no field for them here.
    const Qt::KeyboardModifiers held = press.modifiers & ~(Qt::KeypadModifier | Qt::MetaModifier);
    // Each modifier must equal the binding's flag, so a binding of plain Ctrl+K is not set off by
    // Ctrl+Shift+K.
    return held.testFlag(Qt::ControlModifier) == binding.ctrl && held.testFlag(Qt::AltModifier) == binding.alt
        && held.testFlag(Qt::ShiftModifier) == binding.shift;
}

// Compares the typed text rather than the key, and the comparison is case-sensitive: "t" matches,
// "T" does not. Ctrl and Alt rule a press out, since it is then a command and not typing.
bool typesOneOf(const ShellKeyPress& press, std::initializer_list<const char*> characters)
{
    if (press.modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    for (const char* character : characters) {
        if (press.text == QString::fromUtf8(character))
            return true;
    }
    return false;
}

ShortcutBinding effective(const ShortcutBindings& bindings, AppShortcutAction action)
{
    return bindings.value(action, defaultShortcutBinding(action));
}

} // namespace

bool isTaskShortcutRoute(const QString& path)
{
    static const QStringList exact = {QStringLiteral("/inbox"), QStringLiteral("/today"), QStringLiteral("/upcoming"),
                                      QStringLiteral("/assigned"), QStringLiteral("/search"),
                                      QStringLiteral("/filters")};
    // The trailing slash leaves out the bare "/projects" and "/labels" pages and takes in what
    // lies under them.
    return exact.contains(path) || path.startsWith(QStringLiteral("/projects/"))
        || path.startsWith(QStringLiteral("/labels/"));
}

std::optional<QString> activeProjectId(const QString& path)
{
    const QString prefix = QStringLiteral("/projects/");
    if (!path.startsWith(prefix))
        return std::nullopt;
    // Takes the text up to the next slash: "/projects/42/board" gives "42", while "/projects/"
    // gives an empty id and so no project.
    const QString id = path.mid(prefix.size()).section(QLatin1Char('/'), 0, 0);
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

std::optional<ShellIntent> resolveShellShortcut(const ShortcutBindings& bindings, const QString& path,
                                                const ShellKeyPress& press)
{
    struct Entry
    {
        AppShortcutAction action;
        ShellIntent intent;
        bool taskOnly;
    };
    // The order is the priority: when two actions share a binding, the earlier entry wins. Off
    // task locations the taskOnly entries are skipped, so they cannot shadow a later general one.
    static const Entry entries[] = {
        {AppShortcutAction::CommandPalette, ShellIntent::CommandPalette, false},
        {AppShortcutAction::QuickAdd, ShellIntent::QuickAdd, false},
        {AppShortcutAction::RenameProject, ShellIntent::RenameProject, false},
        {AppShortcutAction::Priority1, ShellIntent::Priority1, true},
        {AppShortcutAction::Priority2, ShellIntent::Priority2, true},
        {AppShortcutAction::Priority3, ShellIntent::Priority3, true},
        {AppShortcutAction::Priority4, ShellIntent::Priority4, true},
        {AppShortcutAction::RescheduleToday, ShellIntent::RescheduleToday, true},
        {AppShortcutAction::OpenTask, ShellIntent::OpenTask, true},
    };
    const bool taskRoute = isTaskShortcutRoute(path);
    for (const Entry& entry : entries) {
        if (entry.taskOnly && !taskRoute)
            continue;
        if (pressMatches(effective(bindings, entry.action), press))
            return entry.intent;
    }
    if (!taskRoute)
        return std::nullopt;
    // Arrows count only without Ctrl, Alt or Shift; the keypad's arrows pass because their
    // modifier is masked out.
    const Qt::KeyboardModifiers held = press.modifiers & ~(Qt::KeypadModifier | Qt::MetaModifier);
    if (held == Qt::NoModifier && press.qtKey == Qt::Key_Up)
        return ShellIntent::MoveFocusUp;
    if (held == Qt::NoModifier && press.qtKey == Qt::Key_Down)
        return ShellIntent::MoveFocusDown;
    // Once the user rebinds the action, its letter aliases stop working, leaving those letters
    // free.
    const auto isDefault = [&](AppShortcutAction action) {
        return effective(bindings, action) == defaultShortcutBinding(action);
    };
    if (isDefault(AppShortcutAction::RescheduleToday) && typesOneOf(press, {"t", "е"}))
        return ShellIntent::RescheduleToday;
    if (isDefault(AppShortcutAction::OpenTask) && typesOneOf(press, {"e", "у"}))
        return ShellIntent::OpenTask;
    return std::nullopt;
}

} // namespace korvane
