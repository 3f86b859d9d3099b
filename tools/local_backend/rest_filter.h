#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace korvane {

// One condition of a table request: `column op value`, e.g. id=eq.5 or, inside
// or=(...), id.eq."a,b". Values are kept as the literal text they stand for.
struct FilterCondition
{
    QString column;
    QString op; // eq, neq, gt, gte, lt, lte, ilike, is, in
    bool negated = false;
    QString value;
    QStringList values; // for in
    bool operator==(const FilterCondition&) const = default;
};

// All conditions must hold; each or-group needs one of its conditions.
struct RequestFilter
{
    QList<FilterCondition> conditions;
    QList<QList<FilterCondition>> anyOf;
    bool isEmpty() const { return conditions.isEmpty() && anyOf.isEmpty(); }
};

// Reads the filter parameters of a query; parameters in `reserved` (select, limit,
// on_conflict, ...) are not filters. Throws RestError on bad syntax.
RequestFilter parseRequestFilter(const QList<QPair<QString, QString>>& query, const QStringList& reserved);

// "op.value" or "not.op.value" for one column; `nested` is true inside or=(...),
// where values may be double-quoted.
FilterCondition parseCondition(const QString& column, const QString& expression, bool nested);
// The items of "(a,b,...)": each bare, or double-quoted with \" and \\ inside.
QStringList parseList(const QString& text);

} // namespace korvane
