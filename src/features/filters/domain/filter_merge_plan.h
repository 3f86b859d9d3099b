#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// A saved filter of an older schema, as read from its backup.
struct LegacyFilter
{
    QString name;
    QString query;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
};

// A live saved filter the legacy ones are merged into.
struct ExistingFilter
{
    QString name;
    QString query;
};

struct PlannedFilter
{
    QString name;
    QString query;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    bool operator==(const PlannedFilter&) const = default;
};

struct FilterMergePlan
{
    QList<PlannedFilter> filters;
    int skipped = 0;
};

// Which legacy filters to move, and under which names: blanks and duplicates of a
// kept filter are skipped, a taken name gets a counter suffix, a name over the
// table's limit is shortened and a query over it is skipped.
FilterMergePlan planFilterMerge(const QList<ExistingFilter>& existing, const QList<LegacyFilter>& legacy);

} // namespace korvane
