#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// The theme colours a built-in filter may be drawn in.
enum class SystemFilterColorToken { Info, Danger, Success, Warning };

// A built-in filter: part of the application, shown beside the saved ones and never
// changed. Its colour is a theme token or a fixed ARGB value.
struct SystemFilter
{
    QString name;
    QString query;
    std::optional<SystemFilterColorToken> colorToken;
    quint32 fixedArgb = 0;
};

// The eight built-in filters in the order the filters screen shows them.
const QList<SystemFilter>& systemFilters();

} // namespace korvane
