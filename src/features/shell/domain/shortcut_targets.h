#pragma once

#include <QStringList>

#include <optional>

namespace korvane {

// The tasks a task shortcut acts on: the selection when there is one, else the
// keyboard-focused task while it is among the visible rows.
QStringList shortcutTargetIds(const QStringList& selected, const std::optional<QString>& focused,
                              const QStringList& visible);

// The one task "open" acts on: the single selected task; none with several
// selected; the visible focused task with none selected.
std::optional<QString> singleShortcutTargetId(const QStringList& selected, const std::optional<QString>& focused,
                                              const QStringList& visible);

} // namespace korvane
