#pragma once

#include "database/tables/habits_table.h"

#include <QDate>
#include <QString>

#include <optional>

class QWidget;

namespace korvane {

class ModalRoute;

// Asks for the kind of a new habit; the result is "yesno" or "measurable".
ModalRoute* showHabitTypeSheet(QWidget* context);

// Edit, archive or restore, and delete; the result is "edit", "archive" or "delete".
ModalRoute* showHabitMenu(QWidget* context, const HabitRow& habit);

// "Удалить привычку?": the result is true only for "Удалить".
ModalRoute* confirmHabitDelete(QWidget* context, const HabitRow& habit);

// Asks for a measurable habit's amount on a day; the result is the parsed number.
ModalRoute* showHabitValueDialog(QWidget* context, const HabitRow& habit, double value);

// The typed amount: "2,5" and "2.5" read alike, and an empty field is 0, which clears
// the day. None for text that is no number or lies outside 0 to kMaxHabitNumber.
std::optional<double> parseHabitValue(const QString& text);

// Whether a stored amount reaches the habit's daily target.
bool habitValueReachesTarget(const HabitRow& habit, double value);

} // namespace korvane
