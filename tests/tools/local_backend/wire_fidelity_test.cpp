/*
 * Drives the backend over HTTP and checks that numbers and key order survive the trip as text. One
 * test posts integers, among them both ends of the 64-bit range, and reads each back through an
 * integer column, a text column and a filter. The other compares the key order of returned rows
 * with the select list. Request numbers and reply keys are handled as raw bytes, because
 * QJsonObject sorts its keys and would hide the order that was sent.
 */
#include "backend_test.h"

#include <QRegularExpression>

#include <limits>

namespace korvane::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// The keys of the first JSON object in the text, in the order they were written.
QStringList keyOrder(const QByteArray& body)
{
    // A key must follow `{` or `,` with no space between, so this reads compact JSON only.
    static const QRegularExpression key(u"[{,]\"([a-z_]+)\":"_s);
    // Stops at the first `}`, so later rows of an array add no keys. Without a `}` indexOf gives
    // -1, left(0) is empty and so is the list.
    const QString text = QString::fromUtf8(body.left(body.indexOf('}') + 1));
    QStringList keys;
    for (const QRegularExpressionMatch& match : key.globalMatch(text))
        keys << match.captured(1);
    return keys;
}

class WireFidelityTest : public BackendTest
{
};

TEST_F(WireFidelityTest, IntegersKeepEveryDigit)
{
    const TestAccount account = http.signUp(u"numbers"_s);
    struct Case
    {
        QByteArray literal;
        qint64 expected;
    };
    // 9007199254740993 is 2^53 + 1, which a double rounds to 9007199254740992, so one pass through
    // a double fails the first case. 1e3 must come back as 1000 from both columns.
    const QList<Case> cases{
        {"9007199254740993", 9007199254740993LL},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"-1", -1},
        {"1e3", 1000},
    };
    int index = 0;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.literal.toStdString());
        const QByteArray id = "n" + QByteArray::number(++index) + account.userId.toLatin1();
        // Raw text: the number must not pass through a double on either side.
        const QByteArray body = "{\"id\":\"" + id + "\",\"user_id\":\"" + account.userId.toLatin1() + "\",\"sort_order\":"
            + testCase.literal + ",\"title\":" + testCase.literal + "}";
        ASSERT_EQ(http.rest("POST", u"tasks"_s, account.accessToken, body).status, 201);
        const QJsonObject row = http.rest("GET", u"tasks?select=sort_order,title&id=eq."_s + QString::fromLatin1(id),
                                          account.accessToken).array().first().toObject();
        EXPECT_EQ(row.value("sort_order").toInteger(), testCase.expected);
        EXPECT_EQ(row.value("title").toString(), QString::number(testCase.expected)) << "a text column keeps the digits";
        // The filter has to compare as an integer too: a rounded value would find no row.
        EXPECT_EQ(http.rest("GET", u"tasks?select=id&sort_order=eq."_s + QString::number(testCase.expected) + u"&id=eq."_s
                                + QString::fromLatin1(id), account.accessToken).array().size(), 1);
    }
    // The largest qint64 is about 9.22e18, so 1e19 lies just beyond it.
    const QByteArray tooBig = "{\"id\":\"big\",\"user_id\":\"" + account.userId.toLatin1() + "\",\"sort_order\":1e19}";
    EXPECT_EQ(http.rest("POST", u"tasks"_s, account.accessToken, tooBig).status, 400) << "out of range is refused, not wrapped";
}

TEST_F(WireFidelityTest, RowKeysFollowTheSelectList)
{
    const TestAccount account = http.signUp(u"order"_s);
    const QString taskId = u"ordered-"_s + account.userId;
    const HttpResult written = http.rest("POST", u"tasks"_s, account.accessToken,
                                         jsonBytes(QJsonObject{{"id", taskId}, {"title", "t"}, {"priority", 2}, {"user_id", account.userId}}),
                                         "return=representation");
    ASSERT_EQ(written.status, 201);
    // The row returned by the insert serves as the reference for the `*` case below.
    const QStringList tableOrder = keyOrder(written.body);
    ASSERT_GE(tableOrder.size(), 3);
    EXPECT_EQ(tableOrder.mid(0, 3), (QStringList{u"id"_s, u"title"_s, u"note"_s})) << "all columns come in the table's order";

    struct Case
    {
        QString select;
        QStringList keys;
    };
    // The first two lists are neither alphabetical nor in table order, so a reply that sorts its
    // keys fails.
    const QList<Case> cases{
        {u"user_id,title,id,priority"_s, {u"user_id"_s, u"title"_s, u"id"_s, u"priority"_s}},
        {u"priority,is_completed,due_date"_s, {u"priority"_s, u"is_completed"_s, u"due_date"_s}},
        {u"*"_s, tableOrder},
    };
    for (const Case& testCase : cases) {
        const HttpResult result = http.rest("GET", u"tasks?select="_s + testCase.select + u"&id=eq."_s + taskId, account.accessToken);
        ASSERT_EQ(result.status, 200);
        EXPECT_EQ(keyOrder(result.body), testCase.keys) << result.body.toStdString();
    }
}

} // namespace
} // namespace korvane::test
