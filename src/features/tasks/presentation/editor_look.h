#pragma once

#include "features/tasks/domain/task_priority.h"
#include "shared/widgets/app_icon.h"
#include "shared/widgets/clock_pill.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QWidget>

class QMenu;
class QWidget;

namespace korvane {

class AppIconButton;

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
// Colours a label through its palette: cheaper than a style sheet of its own, which
// matters for the dozens of labels of a task's comments and subtasks.
void setLabelColour(QWidget* label, const QColor& colour);
// A 1-pixel line in the muted border colour (at `opacity`), painted rather than
// styled so that a panel full of them polishes quickly.
QWidget* editorDivider(QWidget* parent, bool vertical = false, double opacity = 1.0);
// A small icon-only button of the editor's rows (delete a subtask, clear a row):
// a muted icon that brightens under the mouse.
AppIconButton* editorRowButton(AppIcon icon, int iconSize, const QString& tooltip, int side, QWidget* parent);


// The editor's menus: bgElevated fill, rounded, rows 48 high.
void styleEditorMenu(QMenu& menu);

} // namespace korvane
