/*
 * Checks the two steps that prepare queued changes for upload: cutting the queue into runs that
 * share a table and an operation, and turning integer flags into JSON booleans. Both are called
 * directly on values built in memory, so no database or backend takes part. The grouping cases are
 * rows of a table run by one loop, while the boolean cases call the function once per kind of
 * input.
 */
#include "features/sync/domain/upload_groups.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Sets just the table, operation and id; the other fields of the entry keep their defaults, since
// the grouping cases compare nothing else.
CrudEntry change(const char* table, CrudEntry::Op op, const char* id)
{
    CrudEntry entry;
    entry.table = QString::fromUtf8(table);
    entry.op = op;
    entry.id = QString::fromUtf8(id);
    return entry;
}

TEST(GroupConsecutiveUploadOpsTest, RunsOfOneTableAndOperationFormGroups)
{
    using Op = CrudEntry::Op;
    struct Case
    {
        // Shown by SCOPED_TRACE when a check fails, as all cases share the same loop.
        const char* name;
        QList<CrudEntry> changes;
        QList<QStringList> groups; // ids per group
    };
    const QList<Case> cases{
        {"empty", {}, {}},
        {"PUT PUT PATCH PUT of one table",
         {change("tasks", Op::Put, "1"), change("tasks", Op::Put, "2"), change("tasks", Op::Patch, "3"), change("tasks", Op::Put, "4")},
         {{"1", "2"}, {"3"}, {"4"}}},
        {"a table change ends a run",
         {change("tasks", Op::Put, "1"), change("labels", Op::Put, "2"), change("tasks", Op::Put, "3")},
         {{"1"}, {"2"}, {"3"}}},
        {"a never-uploaded change belongs to no group and ends the run",
         {change("tasks", Op::Delete, "1"), change("settings", Op::Put, "s"), change("tasks", Op::Delete, "2")},
         {{"1"}, {"2"}}},
        {"only never-uploaded tables",
         {change("task_patch_intents", Op::Put, "i"), change("notification_receipts", Op::Put, "n"),
          change("pending_attachment_uploads", Op::Delete, "p")},
         {}},
        {"profiles and member tables upload like any other",
         {change("profiles", Op::Patch, "u1"), change("profiles", Op::Patch, "u1"), change("project_members", Op::Put, "m")},
         {{"u1", "u1"}, {"m"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each group is reduced to its ids, so one comparison checks the group boundaries, the
        // order and that no entry was lost or repeated. Two PATCHes of "u1" must therefore come
        // out as {"u1", "u1"}, not merged into one.
        QList<QStringList> groups;
        for (const UploadGroup& group : groupConsecutiveUploadOps(c.changes)) {
            QStringList ids;
            for (const CrudEntry& entry : group) {
                EXPECT_EQ(entry.table, group.first().table);
                EXPECT_EQ(entry.op, group.first().op);
                ids << entry.id;
            }
            groups << ids;
        }
        EXPECT_EQ(groups, c.groups);
    }
}

TEST(CoerceUploadBooleansTest, IntegersOfBooleanColumnsBecomeTrueOrFalse)
{
    // The 2 shows that a nonzero value other than 1 also becomes true, and the priority of 1 that
    // the column decides, not the value.
    const QJsonObject task = coerceUploadBooleans(QStringLiteral("tasks"),
        QJsonObject{{QStringLiteral("is_completed"), 2}, {QStringLiteral("is_archived"), 0}, {QStringLiteral("priority"), 1}});
    EXPECT_EQ(task.value(QStringLiteral("is_completed")), QJsonValue(true));
    EXPECT_EQ(task.value(QStringLiteral("is_archived")), QJsonValue(false));
    EXPECT_EQ(task.value(QStringLiteral("priority")), QJsonValue(1)) << "not a boolean column";

    // A default QJsonValue is JSON null, so an unset flag must not turn into false.
    const QJsonObject untouched{{QStringLiteral("is_completed"), QJsonValue()}, {QStringLiteral("is_archived"), QStringLiteral("1")}};
    EXPECT_EQ(coerceUploadBooleans(QStringLiteral("tasks"), untouched), untouched) << "null and text stay";
    const QJsonObject label{{QStringLiteral("is_completed"), 1}};
    EXPECT_EQ(coerceUploadBooleans(QStringLiteral("labels"), label), label) << "a table without boolean columns";
    EXPECT_EQ(coerceUploadBooleans(QStringLiteral("notification_prefs"), QJsonObject{{QStringLiteral("show_preview"), 1}})
                  .value(QStringLiteral("show_preview")),
              QJsonValue(true));
}

} // namespace
} // namespace korvane
