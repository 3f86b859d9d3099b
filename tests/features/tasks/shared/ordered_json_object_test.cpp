/*
 * Checks a JSON object that writes its keys in the order they were first inserted, and the encoder
 * that turns single values into compact text. Objects nest, and insert() returns the object so
 * that calls can be chained.
 */
#include "shared/util/ordered_json_object.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <limits>

namespace korvane {
namespace {

TEST(OrderedJsonObjectTest, KeepsInsertionOrderAndReplacesInPlace)
{
    OrderedJsonObject inner;
    // "next" goes in before "base", an order that QJsonObject would lose by sorting its keys.
    inner.insert(QStringLiteral("next"), 2).insert(QStringLiteral("base"), 1);
    OrderedJsonObject object;
    // The second "z" replaces the value with null but keeps the first place.
    object.insert(QStringLiteral("z"), QStringLiteral("last letter"))
        .insert(QStringLiteral("a"), true)
        .insert(QStringLiteral("inner"), inner)
        .insert(QStringLiteral("z"), QJsonValue());
    EXPECT_EQ(object.keys(), (QStringList{"z", "a", "inner"}));
    EXPECT_EQ(object.toJson(), QStringLiteral(R"({"z":null,"a":true,"inner":{"next":2,"base":1}})"));
    EXPECT_EQ(OrderedJsonObject().toJson(), QStringLiteral("{}"));
}

TEST(OrderedJsonObjectTest, EncodesValuesCompactly)
{
    struct Case
    {
        QJsonValue value;
        QString expected;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it must stay an integer on the
    // way. Control characters and a lone surrogate are escaped, while a slash and a whole emoji
    // are written as they are.
    const QList<Case> cases{
        {QJsonValue(qint64(9007199254740993LL)), QStringLiteral("9007199254740993")},
        {QJsonValue(-4), QStringLiteral("-4")},
        {QJsonValue(1.5), QStringLiteral("1.5")},
        {QJsonValue(QStringLiteral("Привет 😀")), QStringLiteral("\"Привет 😀\"")},
        {QJsonValue(QStringLiteral("a\"b\\c/d\n\t\r\b\f\x01")), QStringLiteral(R"("a\"b\\c/d\n\t\r\b\f\u0001")")},
        {QJsonValue(QString(QChar(0xD83D))), QStringLiteral(R"("\ud83d")")},
        {QJsonArray{QStringLiteral("x"), 1, QJsonValue()}, QStringLiteral(R"(["x",1,null])")},
        {QJsonObject{{"b", 1}, {"a", 2}}, QStringLiteral(R"({"a":2,"b":1})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(encodeJsonValue(c.value), c.expected);
    }
    // JSON has no form for NaN, so the encoder throws instead of writing something else.
    EXPECT_THROW(encodeJsonValue(QJsonValue(std::numeric_limits<double>::quiet_NaN())), std::invalid_argument);
}

} // namespace
} // namespace korvane
