#pragma once

#include <QString>

#include <optional>

namespace korvane {

// The choices of a list's display panel. The JSON form of each value is its name.

enum class DisplayLayout { List, Board, Calendar };
enum class DisplayGroupBy { None, Priority, DueDate, Project, Label };
enum class DisplaySortBy { Manual, Smart, Name, DueDate, Priority, CreatedAt };
enum class DisplayDueFilter { All, Today, Overdue, Week, None };
enum class DisplayPriorityFilter { All, P1, P2, P3, P4 };

QString displayChoiceName(DisplayLayout value);
QString displayChoiceName(DisplayGroupBy value);
QString displayChoiceName(DisplaySortBy value);
QString displayChoiceName(DisplayDueFilter value);
QString displayChoiceName(DisplayPriorityFilter value);

// The value whose name is exactly `name`; none for anything else.
template<typename Choice>
std::optional<Choice> displayChoiceFromName(const QString& name);

// The Russian label of the value in the display panel.
QString displayChoiceLabel(DisplayLayout value);
QString displayChoiceLabel(DisplayGroupBy value);
QString displayChoiceLabel(DisplaySortBy value);
QString displayChoiceLabel(DisplayDueFilter value);
QString displayChoiceLabel(DisplayPriorityFilter value);

} // namespace korvane
