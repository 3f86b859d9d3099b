/*
 * Chooses the tasks a shortcut applies to from the selection, the keyboard focus and the visible
 * rows. A selection outranks the focus and is not checked against the visible rows; the focus
 * counts only while its row is visible.
 */
#include "features/shell/domain/shortcut_targets.h"

namespace korvane {

namespace {

std::optional<QString> visibleFocus(const std::optional<QString>& focused, const QStringList& visible)
{
    if (focused && visible.contains(*focused))
        return focused;
    return std::nullopt;
}

} // namespace

QStringList shortcutTargetIds(const QStringList& selected, const std::optional<QString>& focused,
                              const QStringList& visible)
{
    if (!selected.isEmpty())
        return selected;
    if (const auto id = visibleFocus(focused, visible))
        return {*id};
    return {};
}

std::optional<QString> singleShortcutTargetId(const QStringList& selected, const std::optional<QString>& focused,
                                              const QStringList& visible)
{
    if (selected.size() == 1)
        return selected.first();
    // Several selected tasks end the search here, so the focused one is not opened in their place.
    if (selected.size() > 1)
        return std::nullopt;
    return visibleFocus(focused, visible);
}

} // namespace korvane
