/*
 * Checks how rows become an upsert body: several rows give a JSON array plus a quoted list of
 * their keys, one row gives a bare object without that list, and no rows give an empty body.
 * Parsing the JSON back and comparing it with the input shows that no row was altered.
 */
#include "shared/backend/upsert_body.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Each value is derived from its key, so id holds id-value and a mixed-up pair would show in the
// comparison.
QJsonObject row(const QStringList& keys)
{
    QJsonObject object;
    for (const QString& key : keys)
        object.insert(key, QString(key + QStringLiteral("-value")));
    return object;
}

TEST(UpsertBodyTest, ABulkBodyNamesTheUnionOfTheRowsKeysInFirstSeenOrder)
{
    struct Case
    {
        const char* name;
        QList<QStringList> rows;
        QString columns;
    };
    // In the last case the first row reads as a, id because of the sorting; the second adds b at
    // the end, and the third adds nothing: "a","id","b".
    const QList<Case> cases{
        {"rows sharing their keys", {{"id", "title"}, {"id", "title"}, {"id", "title"}}, R"("id","title")"},
        // As many keys as the row before, but not the same ones.
        {"a same-sized row with another key", {{"id", "title"}, {"id", "title"}, {"id", "note"}}, R"("id","title","note")"},
        {"a row with fewer keys, then more", {{"id", "title"}, {"id"}, {"id", "note", "title"}}, R"("id","title","note")"},
        // An object lists its keys sorted.
        {"keys coming back after a different row", {{"id", "a"}, {"id", "b"}, {"id", "a"}}, R"("a","id","b")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonArray rows;
        for (const QStringList& keys : c.rows)
            rows.append(row(keys));
        const UpsertBody body = UpsertBody::of(rows);
        // Has to stop the test on failure, since the next line dereferences the optional.
        ASSERT_TRUE(body.columns.has_value());
        EXPECT_EQ(*body.columns, c.columns);
        EXPECT_EQ(QJsonDocument::fromJson(body.json).array(), rows);
    }
}

TEST(UpsertBodyTest, OneRowGoesUpAsAnObjectWithoutColumnsAndNoRowsAsNothing)
{
    const QJsonArray single{row({QStringLiteral("id"), QStringLiteral("title")})};
    const UpsertBody body = UpsertBody::of(single);
    EXPECT_FALSE(body.columns.has_value());
    EXPECT_EQ(QJsonDocument::fromJson(body.json).object(), single.first().toObject());

    EXPECT_TRUE(UpsertBody::of(QJsonArray{}).isEmpty());
}

} // namespace
} // namespace korvane
