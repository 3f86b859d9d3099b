#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace korvane {

class SnackBar;

struct SnackAction
{
    QString label;
    std::function<void()> onPressed;
};

// Short messages at the bottom of the window, one at a time: a new one replaces the
// shown one at once. A plain message stays 1200 ms; an undo offer 1700 ms plus the
// close delay, 2000 ms after the call in all.
class AppSnack
{
public:
    static constexpr int kDefaultDurationMs = 1200;
    static constexpr int kUndoDurationMs = 1700;
    static constexpr int kCloseDelayMs = 300;
    static constexpr qint64 kOneDayMs = 86'400'000;

    static void show(QWidget* context, const QString& text, std::optional<SnackAction> action = std::nullopt,
                     std::optional<qint64> durationMs = std::nullopt);
    // "Отменить" runs `onUndo` and closes the message.
    static void undo(QWidget* context, const QString& text, std::function<void()> onUndo);

    // The message shown in the window of `context`, if any (closing ones excluded).
    static SnackBar* current(QWidget* context);
};

} // namespace korvane
