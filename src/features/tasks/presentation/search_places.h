#pragma once

#include "database/tables/labels_table.h"
#include "database/tables/projects_table.h"
#include "shared/widgets/app_icon.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// One place the search screen offers: where it goes, its icon, title and colour
// (none: the accent).
struct SearchPlace
{
    QString location;
    AppIcon icon = AppIcon::None;
    QString title;
    std::optional<QColor> color;
};

constexpr int kMaxSearchPlaceMatches = 4;

// A stored colour text as a colour: none for an empty or unreadable text.
std::optional<QColor> searchHexColor(const QString& text);

// The place a remembered location stands for: one of the fixed pages, an active
// project or an existing label; none for anything else.
std::optional<SearchPlace> recentPlaceFor(const QString& location, const QList<ProjectEntry>& activeProjects,
                                          const QList<LabelEntry>& labels);

// Up to four projects and four labels whose names contain the whole trimmed text,
// case-blind, in list order.
QList<SearchPlace> matchingProjects(const QString& text, const QList<ProjectEntry>& activeProjects);
QList<SearchPlace> matchingLabels(const QString& text, const QList<LabelEntry>& labels);

} // namespace korvane
