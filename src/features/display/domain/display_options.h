#pragma once

#include "features/display/domain/display_choices.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// How one task list is laid out, sorted, grouped and filtered. One value is stored
// per list scope in the local settings.
struct DisplayOptions
{
    // Marks of the label filter that are not label names.
    static inline const QString kNoLabel = QStringLiteral("__no_label__");
    static inline const QString kAnyLabel = QStringLiteral("__any__");

    DisplayLayout layout = DisplayLayout::List;
    bool showCompleted = false;
    DisplayGroupBy groupBy = DisplayGroupBy::None;
    DisplaySortBy sortBy = DisplaySortBy::Manual;
    DisplayDueFilter dueFilter = DisplayDueFilter::All;
    DisplayPriorityFilter priorityFilter = DisplayPriorityFilter::All;
    std::optional<QString> labelFilter;

    bool hasActiveFilters() const;
    // A plain list in manual order with nothing filtered: the project screen then
    // shows its own view by sections.
    bool isPlainManualList() const;

    template<typename Edit>
    DisplayOptions copyWith(Edit edit) const
    {
        DisplayOptions copy = *this;
        edit(copy);
        return copy;
    }

    // Compact JSON with every key, in field order.
    QString toJson() const;
    // Unknown or missing values read as their defaults; a text that is no object, or
    // a showCompleted or labelFilter of the wrong type, reads as the whole defaults.
    static DisplayOptions fromJson(const QString& text);

    bool operator==(const DisplayOptions&) const = default;
};

// The settings key of a list scope ("inbox", "today", "project:<id>", …).
QString displayKeyFor(const QString& scope);

// The value the panel's label choice shows: the label spelled exactly as the stored
// filter, else the first one it matches case-blind with spaces trimmed; the no-label
// mark as is; the any-label mark otherwise.
QString normalizeLabelFilter(const std::optional<QString>& labelFilter, const QStringList& labelNames);

} // namespace korvane
