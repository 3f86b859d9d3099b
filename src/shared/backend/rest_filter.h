#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace korvane {

// One row filter of a REST table request: column equals, column matches (ilike),
// column is one of, or any of several conditions. Values are quoted and escaped
// as the filter grammar asks, so quotes, commas, dots and brackets in a value
// stay part of the value.
class RestFilter
{
public:
    static RestFilter eq(const QString& column, const QString& value);
    // `pattern` is the LIKE pattern as sent ("*" and "%" are wildcards).
    static RestFilter ilike(const QString& column, const QString& pattern);
    static RestFilter in(const QString& column, const QStringList& values);
    static RestFilter anyOf(const QList<RestFilter>& conditions);

    // The query parameter, decoded: ("id", "eq.abc") or ("or", "(a.eq.\"x\",...)").
    QPair<QString, QString> queryItem() const;

private:
    enum class Kind { Eq, Ilike, In, Or };

    // "column.op.value" inside an or-group; the value quoted.
    QString condition() const;

    Kind m_kind = Kind::Eq;
    QString m_column;
    QStringList m_values;
    QList<RestFilter> m_conditions;
};

// A value in double quotes with `"` and `\` escaped, as the grammar of lists and
// or-groups reads it.
QString quotedFilterValue(const QString& value);

// A literal text for an ilike pattern: LIKE's own wildcards escaped.
QString escapeLikePattern(const QString& text);

} // namespace korvane
