/*
 * Checks where a dragged task may be dropped and how it travels as bytes during the drag. A route
 * first yields a target or nothing, and the target then accepts or refuses a particular task by
 * its current project. The payload has to come back equal after encoding and decoding, and foreign
 * data has to decode to nothing.
 */
#include "features/navigation/domain/task_drop_target.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(TaskDropTargetTest, RoutesThatTakeTasksAndWhichTasksTheyTake)
{
    // No value stands for a task without a project, which is how the inbox is expressed.
    const std::optional<QString> inbox;
    const std::optional<QString> p1 = QStringLiteral("p1");
    const std::optional<QString> p2 = QStringLiteral("p2");
    struct Case
    {
        const char* route;
        bool isTarget;
        std::optional<QString> taskProject;
        bool accepts;
    };
    const Case cases[] = {
        {"/inbox", true, p1, true},
        {"/inbox", true, inbox, false}, // already in the inbox
        {"/projects/p1", true, inbox, true},
        {"/projects/p1", true, p2, true},
        {"/projects/p1", true, p1, false}, // its own project
        {"/projects/p12", true, p1, true}, // an id that merely starts alike is another project
        {"/projects", false, p1, false},
        {"/projects/", false, p1, false},
        {"/today", false, p1, false},
        {"/labels/p1", false, p1, false},
    };
    for (const Case& c : cases) {
        const std::optional<TaskDropTarget> target = taskDropTargetFor(QString::fromUtf8(c.route));
        EXPECT_EQ(target.has_value(), c.isTarget) << c.route;
        // Acceptance is only asked of a real target, so the last column has no effect in rows
        // where isTarget is false.
        if (target)
            EXPECT_EQ(target->accepts({QStringLiteral("t1"), QStringLiteral("Купить"), c.taskProject}), c.accepts)
                << c.route;
    }
}

TEST(TaskDragPayloadTest, RoundTripsAndRefusesOtherData)
{
    // The two tasks cover a missing project with quotes in the title, and an empty title with a
    // project.
    for (const DraggedTask& task : {DraggedTask{QStringLiteral("t1"), QStringLiteral("Купить «хлеб»"), std::nullopt},
                                    DraggedTask{QStringLiteral("t2"), QString(), QStringLiteral("p1")}})
        EXPECT_EQ(decodeDraggedTask(encodeDraggedTask(task)), task);
    // The last two are valid JSON but still refused: an object without an id, and an array.
    for (const QByteArray& junk : {QByteArray(), QByteArray("not json"), QByteArray("{\"title\":\"x\"}"),
                                   QByteArray("[1,2]")})
        EXPECT_FALSE(decodeDraggedTask(junk).has_value()) << junk.constData();
}

} // namespace
} // namespace korvane
