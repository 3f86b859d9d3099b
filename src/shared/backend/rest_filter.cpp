/*
 * Builds row filters and renders them as REST query parameters. The factory methods record a kind
 * with its column and values, or with nested conditions. queryItem then renders a filter that
 * stands alone as a name and value, while condition renders one inside an or-group and calls
 * itself for groups within groups. The two differ in quoting: lists and group members are quoted,
 * a lone eq or ilike value is not.
 */
#include "shared/backend/rest_filter.h"

namespace korvane {

// The value a"b\c comes out as "a\"b\\c", outer quotes included.
QString quotedFilterValue(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size() + 2);
    escaped.append(QLatin1Char('"'));
    for (const QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    escaped.append(QLatin1Char('"'));
    return escaped;
}

// The text 50%_x becomes 50\%\_x. The backslash is escaped as well, since otherwise one in the
// text would act on the character after it.
QString escapeLikePattern(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    return escaped;
}

RestFilter RestFilter::eq(const QString& column, const QString& value)
{
    RestFilter filter;
    filter.m_kind = Kind::Eq;
    filter.m_column = column;
    filter.m_values = {value};
    return filter;
}

// Stored just like eq, with the pattern as the single value, so both renderers read either kind
// from the first entry.
RestFilter RestFilter::ilike(const QString& column, const QString& pattern)
{
    RestFilter filter = eq(column, pattern);
    filter.m_kind = Kind::Ilike;
    return filter;
}

RestFilter RestFilter::in(const QString& column, const QStringList& values)
{
    RestFilter filter;
    filter.m_kind = Kind::In;
    filter.m_column = column;
    filter.m_values = values;
    return filter;
}

RestFilter RestFilter::anyOf(const QList<RestFilter>& conditions)
{
    RestFilter filter;
    filter.m_kind = Kind::Or;
    filter.m_conditions = conditions;
    return filter;
}

namespace {

// The values a and b,c give ("a","b,c"): the quotes keep the second value's comma from splitting
// it.
QString quotedList(const QStringList& values)
{
    QStringList quoted;
    for (const QString& value : values)
        quoted << quotedFilterValue(value);
    return QLatin1Char('(') + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

QString RestFilter::condition() const
{
    switch (m_kind) {
    case Kind::Eq:
        return m_column + QStringLiteral(".eq.") + quotedFilterValue(m_values.value(0));
    case Kind::Ilike:
        // Quoting comes on top of any LIKE escaping: the pattern 5\% is written as "5\\%", and
        // reading the quotes gives back 5\%.
        return m_column + QStringLiteral(".ilike.") + quotedFilterValue(m_values.value(0));
    case Kind::In:
        return m_column + QStringLiteral(".in.") + quotedList(m_values);
    case Kind::Or: {
        QStringList parts;
        for (const RestFilter& nested : m_conditions)
            parts << nested.condition();
        // A nested group carries its operator in the text, as no parameter name is there to hold
        // it.
        return QStringLiteral("or(") + parts.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    }
    return {};
}

QPair<QString, QString> RestFilter::queryItem() const
{
    switch (m_kind) {
    case Kind::Eq:
    case Kind::Ilike:
        // A top-level value is read whole, up to the end of the parameter; quoting
        // it would make the quotes part of the value.
        return {m_column, (m_kind == Kind::Eq ? QStringLiteral("eq.") : QStringLiteral("ilike.")) + m_values.value(0)};
    case Kind::In:
        return {m_column, QStringLiteral("in.") + quotedList(m_values)};
    case Kind::Or: {
        QStringList parts;
        for (const RestFilter& nested : m_conditions)
            parts << nested.condition();
        // Here the parameter name holds the operator. A group of a equals x and b in 1, 2 gives
        // the name "or" with the value (a.eq."x",b.in.("1","2")).
        return {QStringLiteral("or"), QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')')};
    }
    }
    return {};
}

} // namespace korvane
