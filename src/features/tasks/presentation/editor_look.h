#pragma once

#include "features/tasks/domain/task_priority.h"

#include <QColor>
#include <QDateTime>
#include <QString>

class QMenu;
class QWidget;

namespace korvane {

// The fixed colour of a priority: p1 F0635E, p2 FFB84D, p3 4D8DFF, p4 8A8A8A.
QColor priorityColour(TaskPriority priority);
// "P1 - высокий" … "P4 - обычный", the side list's wording.
QString priorityLongLabel(TaskPriority priority);
// "Сегодня", "Завтра", "Вчера", else "d MMM" in Russian (with the weekday when asked).
QString relativeDayLabel(const QDate& day, const QDate& today, bool withWeekday = false);
// "3 мар. 2026"-style date of the side rows.
QString longDateLabel(const QDate& day);
// True when the hour or minute is not zero (seconds alone do not count).
bool showsClockTime(const QDateTime& value);
// A text field without fill, border or padding (the editor's title, note and inputs).
void makeBareField(QWidget* field, const QColor& textColour);
// The editor's menus: bgElevated fill, rounded, rows 48 high.
void styleEditorMenu(QMenu& menu);

} // namespace korvane
