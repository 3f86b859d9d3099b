#include "local_backend/profile_lookup.h"

#include "local_backend/rest_filter.h"
#include "local_backend/sql_params.h"

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList kPublicColumns{u"id"_s, u"email"_s, u"display_name"_s, u"avatar_url"_s};

bool isLookupAlternative(const FilterCondition& condition)
{
    if (condition.negated)
        return false;
    if (condition.column == u"id"_s)
        return condition.op == u"eq"_s;
    return (condition.column == u"email"_s || condition.column == u"display_name"_s) && condition.op == u"ilike"_s;
}

// The exact comparison for one alternative of the lookup.
QString exactMatch(const FilterCondition& condition, SqlParams& params)
{
    const QString value = condition.op == u"ilike"_s ? ProfileLookup::literal(condition.value) : condition.value;
    return u"lower(%1) = lower(%2)"_s.arg(condition.column, params.add(value));
}

// Which kind of match wins when several profiles match: id, then e-mail, then name.
int matchRank(const QString& column)
{
    if (column == u"id"_s)
        return 0;
    return column == u"email"_s ? 1 : 2;
}

} // namespace

std::optional<ProfileLookup::Found> ProfileLookup::find(const RequestFilter& filter, const QStringList& columns, SqlParams& params)
{
    if (!filter.conditions.isEmpty() || filter.anyOf.size() != 1 || filter.anyOf.first().isEmpty())
        return std::nullopt;
    for (const QString& column : columns) {
        if (!kPublicColumns.contains(column))
            return std::nullopt;
    }
    const QList<FilterCondition>& alternatives = filter.anyOf.first();
    if (!std::all_of(alternatives.cbegin(), alternatives.cend(), isLookupAlternative))
        return std::nullopt;
    QStringList matches;
    QStringList ranks;
    for (const FilterCondition& alternative : alternatives) {
        if (alternative.value.trimmed().isEmpty()) // an empty value finds no one
            continue;
        const QString match = exactMatch(alternative, params);
        matches << match;
        ranks << u"WHEN %1 THEN %2"_s.arg(match).arg(matchRank(alternative.column));
    }
    if (matches.isEmpty())
        return std::nullopt;
    // The person whose own id or verified e-mail it is comes before anyone whose
    // display name merely reads the same, a co-member's included.
    const QString order = u"CASE %1 ELSE 3 END"_s.arg(ranks.join(u' '));
    return Found{u"id = (SELECT id FROM profiles WHERE %1 ORDER BY %2, rowid LIMIT 1)"_s.arg(matches.join(u" OR "_s), order),
                 order};
}

QString ProfileLookup::literal(const QString& pattern)
{
    QString text;
    text.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == u'\\' && i + 1 < pattern.size())
            ++i;
        text += pattern.at(i);
    }
    return text;
}

} // namespace korvane
