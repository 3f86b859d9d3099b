#pragma once

class QWidget;

namespace korvane {

// What a streak is, with the current one and today's count, over `context`.
void showStreakInfoDialog(QWidget* context, int streak, int completedToday);

} // namespace korvane
