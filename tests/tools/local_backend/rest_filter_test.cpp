/*
 * Runs query strings and filter expressions straight through the parsers, with no server or
 * database involved. A raw query is first split and decoded into name and value pairs, and such
 * pairs then become plain conditions or an or group of conditions. Bad syntax has to surface as a
 * thrown RestError with status 400, not as an empty filter.
 */
#include "local_backend/query_string.h"
#include "local_backend/rest_error.h"
#include "local_backend/rest_filter.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(QueryStringTest, PlusIsASpaceAndEncodedPlusIsAPlus)
{
    // The plus must become a space before percent escapes are decoded, or %2B would end up as a
    // space too: 1%2B1 has to give 1+1. A bare name such as flag still yields a pair.
    const auto pairs = parseQueryString("or=%28email.ilike.%22a%2Cb%22%2Cdisplay_name.eq.%22a%2Cb+%28c%29+%5C%22d%5C%22%22%29&x=1%2B1&flag");
    ASSERT_EQ(pairs.size(), 3);
    EXPECT_EQ(pairs.at(0).second, uR"x((email.ilike."a,b",display_name.eq."a,b (c) \"d\""))x"_s);
    EXPECT_EQ(pairs.at(1).second, u"1+1"_s);
    EXPECT_EQ(pairs.at(2).first, u"flag"_s);
}

struct OrCase
{
    QString filter;
    QList<QPair<QString, QString>> expected; // column, value
};

TEST(RestFilterTest, OrGroupsKeepQuotedCommasBracketsAndEscapes)
{
    // The raw strings need the delimiter x because some values contain )" themselves. In the
    // fourth case ),id.eq.(x sits inside quotes, so it stays one value and adds no third
    // condition. Unquoting removes one level of backslashes: 50\\% becomes 50\%, which leaves a
    // backslash for the ilike pattern.
    const QList<OrCase> cases{
        {uR"x((id.eq."a,b",email.ilike."x"))x"_s, {{u"id"_s, u"a,b"_s}, {u"email"_s, u"x"_s}}},
        {uR"x((display_name.eq."Ann (Lee)",id.eq.plain))x"_s, {{u"display_name"_s, u"Ann (Lee)"_s}, {u"id"_s, u"plain"_s}}},
        {uR"x((name.eq."say \"hi\", ok",name.eq."back\\slash"))x"_s, {{u"name"_s, uR"x(say "hi", ok)x"_s}, {u"name"_s, uR"x(back\slash)x"_s}}},
        {uR"x((email.ilike."a.b:c@d",id.eq."),id.eq.(x"))x"_s, {{u"email"_s, u"a.b:c@d"_s}, {u"id"_s, u"),id.eq.(x"_s}}},
        {uR"x((email.ilike."50\\%"))x"_s, {{u"email"_s, uR"x(50\%)x"_s}}},
    };
    for (const OrCase& testCase : cases) {
        const RequestFilter filter = parseRequestFilter({{u"or"_s, testCase.filter}}, {});
        ASSERT_EQ(filter.anyOf.size(), 1) << testCase.filter.toStdString();
        const QList<FilterCondition>& group = filter.anyOf.first();
        ASSERT_EQ(group.size(), testCase.expected.size()) << testCase.filter.toStdString();
        for (qsizetype i = 0; i < group.size(); ++i) {
            EXPECT_EQ(group.at(i).column, testCase.expected.at(i).first) << testCase.filter.toStdString();
            EXPECT_EQ(group.at(i).value, testCase.expected.at(i).second) << testCase.filter.toStdString();
        }
    }
}

TEST(RestFilterTest, InListsTakeBareAndQuotedItems)
{
    EXPECT_EQ(parseList(uR"x(("a,b",c.d,"e\"f",x@y:z))x"_s), (QStringList{u"a,b"_s, u"c.d"_s, u"e\"f"_s, u"x@y:z"_s}));
    EXPECT_EQ(parseList(u"()"_s), QStringList());
    const FilterCondition condition = parseCondition(u"id"_s, uR"x(in.("(1)","2"))x"_s, false);
    EXPECT_EQ(condition.values, (QStringList{u"(1)"_s, u"2"_s}));
}

TEST(RestFilterTest, TopLevelValuesAreLiteralAndNotNegates)
{
    // Outside an or group no comma separates conditions, so quotes are ordinary characters here
    // and stay in the value.
    const FilterCondition condition = parseCondition(u"title"_s, uR"x(not.eq."a,b")x"_s, false);
    EXPECT_TRUE(condition.negated);
    EXPECT_EQ(condition.op, u"eq"_s);
    EXPECT_EQ(condition.value, uR"x("a,b")x"_s);
}

TEST(RestFilterTest, ReservedParametersAreNoFilters)
{
    // A reserved select=id has to be skipped before it is parsed, since a value without an
    // operator is refused, as id=5 is below.
    const RequestFilter filter = parseRequestFilter({{u"select"_s, u"id"_s}, {u"limit"_s, u"1"_s}, {u"id"_s, u"eq.5"_s}},
                                                    {u"select"_s, u"limit"_s});
    ASSERT_EQ(filter.conditions.size(), 1);
    EXPECT_EQ(filter.conditions.first().value, u"5"_s);
}

TEST(RestFilterTest, BadSyntaxIsRefusedWithBadRequest)
{
    // In order: an open quote, no brackets, a nested group, an unknown operator, a list without
    // brackets, an unclosed bracket and no operator.
    const QList<QPair<QString, QString>> bad{
        {u"or"_s, uR"x((id.eq."open))x"_s}, {u"or"_s, u"id.eq.1"_s},         {u"or"_s, u"(id.eq.1,and(x.eq.2))"_s},
        {u"id"_s, u"equals.1"_s},         {u"id"_s, u"in.1,2"_s},          {u"or"_s, u"((id.eq.1)"_s},
        {u"id"_s, u"5"_s},
    };
    for (const auto& parameter : bad) {
        try {
            parseRequestFilter({parameter}, {});
            ADD_FAILURE() << "accepted " << parameter.first.toStdString() << "=" << parameter.second.toStdString();
        } catch (const RestError& error) {
            EXPECT_EQ(error.status, 400) << parameter.second.toStdString();
        }
    }
}

} // namespace
} // namespace korvane
