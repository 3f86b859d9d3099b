/*
 * Follows a task edit from pairs of old and new values to the JSON that describes it. The builder
 * drops pairs that are equal and keeps the rest by key, in the order they were first added;
 * build() hands them over as a list, and TaskPatch joins that list with a task id and a base
 * revision. Each change holds a base and a next value, with std::monostate standing for null.
 */
#include "features/tasks/domain/task_patch_builder.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QSet>

namespace korvane {
namespace {

TEST(TaskPatchBuilderTest, KeepsChangedFieldsInTheOrderOffered)
{
    const QDateTime due(QDate(2024, 3, 31), QTime(9, 0));
    TaskPatchBuilder builder;
    // Four pairs are offered and three stay: the priority goes from 4 to 4, which is no change.
    builder.add(QStringLiteral("title"), QStringLiteral("Alpha"), QStringLiteral("Beta"))
        .add(QStringLiteral("priority"), qint64(4), qint64(4))
        .add(QStringLiteral("due_date"), std::optional<QDateTime>(due), std::optional<QDateTime>())
        .add(QStringLiteral("note"), std::optional<QString>(), std::optional<QString>(QStringLiteral("заметка")));
    const TaskFieldChanges changes = builder.build();
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes[0].first, QStringLiteral("title"));
    EXPECT_EQ(changes[1].first, QStringLiteral("due_date"));
    // A date is held as milliseconds since the epoch, and an empty optional becomes
    // std::monostate.
    EXPECT_EQ(changes[1].second, TaskFieldChange(due.toMSecsSinceEpoch(), std::monostate()));
    EXPECT_EQ(changes[2].first, QStringLiteral("note"));
}

TEST(TaskPatchBuilderTest, DateTimesOnTheSameMillisecondAreEqual)
{
    // The same instant in two time specs: equal as server values, so no change.
    const QDateTime local(QDate(2024, 3, 31), QTime(4, 30));
    TaskPatchBuilder builder;
    builder.add(QStringLiteral("deadline"), local, local.toUTC());
    // One millisecond apart is already a change.
    builder.add(QStringLiteral("reminder_at"), local, local.addMSecs(1));
    ASSERT_EQ(builder.build().size(), 1);
    // build() leaves the builder's fields in place, so a second call gives the same list.
    EXPECT_EQ(builder.build()[0].first, QStringLiteral("reminder_at"));
}

TEST(TaskPatchBuilderTest, ARepeatedKeyKeepsItsPlaceAndTakesTheNewChange)
{
    TaskPatchBuilder builder;
    builder.add(QStringLiteral("title"), QStringLiteral("A"), QStringLiteral("B"))
        .add(QStringLiteral("note"), QStringLiteral("x"), QStringLiteral("y"))
        .add(QStringLiteral("title"), QStringLiteral("A"), QStringLiteral("C"));
    const TaskFieldChanges changes = builder.build();
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0].first, QStringLiteral("title"));
    // The later pair replaces the earlier one whole: A to C is left, and B is gone.
    EXPECT_EQ(changes[0].second.next(), TaskServerValue(QStringLiteral("C")));
}

TEST(TaskFieldChangeTest, EqualityHashAndTextForms)
{
    // The base value comes first, then the next one; swapping them makes a different change.
    const TaskFieldChange rename(QStringLiteral("Alpha"), QStringLiteral("Beta"));
    EXPECT_EQ(rename, TaskFieldChange(QStringLiteral("Alpha"), QStringLiteral("Beta")));
    EXPECT_NE(rename, TaskFieldChange(QStringLiteral("Beta"), QStringLiteral("Alpha")));
    // The text "4" and the integer 4 are different server values.
    EXPECT_NE(TaskFieldChange(QStringLiteral("4"), std::monostate()), TaskFieldChange(qint64(4), std::monostate()));
    // Equal changes must hash alike, or the set below would keep both copies of the rename.
    EXPECT_EQ(qHash(rename), qHash(TaskFieldChange(QStringLiteral("Alpha"), QStringLiteral("Beta"))));
    const QSet<TaskFieldChange> set{rename, rename, TaskFieldChange(qint64(4), qint64(1))};
    EXPECT_EQ(set.size(), 2);

    // The text form writes strings without quotes, std::monostate as null and times as plain
    // milliseconds.
    EXPECT_EQ(rename.toString(), QStringLiteral("TaskFieldChange(Alpha -> Beta)"));
    EXPECT_EQ(TaskFieldChange(std::monostate(), qint64(1711869000000)).toString(),
              QStringLiteral("TaskFieldChange(null -> 1711869000000)"));
    // The first toJson() gives an ordered object, the second its text; "base" stands before
    // "next".
    EXPECT_EQ(rename.toJson().toJson(), QStringLiteral(R"({"base":"Alpha","next":"Beta"})"));
    EXPECT_EQ(TaskFieldChange(qint64(4), std::monostate()).toJson().toJson(), QStringLiteral(R"({"base":4,"next":null})"));
}

TEST(TaskPatchTest, EncodesFieldsAndTheFullFormWithTheirKeyOrder)
{
    TaskPatchBuilder builder;
    // A cleared value and a newly set one are both here: due_date ends in null, fee_amount starts
    // from it.
    builder.add(QStringLiteral("title"), QStringLiteral("Старое"), QStringLiteral("Новое"))
        .add(QStringLiteral("priority"), qint64(4), qint64(1))
        .add(QStringLiteral("due_date"), std::optional<qint64>(1711869000000), std::nullopt)
        .add(QStringLiteral("fee_amount"), std::nullopt, qint64(1250));
    const TaskPatch patch(QStringLiteral("t1"), 7, builder.build());

    EXPECT_EQ(patch.keys(), (QStringList{"title", "priority", "due_date", "fee_amount"}));
    EXPECT_EQ(patch.change(QStringLiteral("priority")), TaskFieldChange(qint64(4), qint64(1)));
    // A field without a change gives an empty answer rather than a change from null to null.
    EXPECT_FALSE(patch.change(QStringLiteral("note")));
    const QString fields = QStringLiteral(R"({"title":{"base":"Старое","next":"Новое"},"priority":{"base":4,"next":1},)"
                                          R"("due_date":{"base":1711869000000,"next":null},"fee_amount":{"base":null,"next":1250}})");
    EXPECT_EQ(patch.encodeFields(), fields);
    // The fields stand in the full form as a nested object with the very text encodeFields()
    // gives, not as a quoted string.
    EXPECT_EQ(patch.toJson().toJson(), QStringLiteral(R"({"task_id":"t1","base_revision":7,"fields":)") + fields + QLatin1Char('}'));
}

} // namespace
} // namespace korvane
