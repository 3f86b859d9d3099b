/*
 * Checks the table that turns a path into a route id with decoded parameters, and the consistency
 * of the table itself. Paths are matched as a whole, so a known beginning with an unknown rest
 * gives no match.
 */
#include "features/navigation/domain/route_table.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(RouteTableTest, MatchesEveryRouteWithItsParameters)
{
    struct Case
    {
        const char* path;
        RouteId id;
        const char* param; // name=value, or nullptr
    };
    // Two rows depend on order or decoding. /habits/new must match its own route and not a habit
    // whose id is "new", and a%2Fb has to be split as one segment before it is decoded to a/b.
    const Case cases[] = {
        {"/today", RouteId::Today, nullptr},
        {"/today/", RouteId::Today, nullptr},
        {"/task/t1", RouteId::Task, "id=t1"},
        {"/projects", RouteId::Projects, nullptr},
        {"/projects/p1", RouteId::Project, "id=p1"},
        {"/projects/p1/guest", RouteId::ProjectGuest, "id=p1"},
        {"/habits/new", RouteId::HabitNew, nullptr},
        {"/habits/h1", RouteId::Habit, "id=h1"},
        {"/habits/h1/edit", RouteId::HabitEdit, "id=h1"},
        {"/settings/appearance", RouteId::SettingsSection, "section=appearance"},
        {"/labels/a%2Fb", RouteId::Label, "id=a/b"},
        {"/auth/login", RouteId::AuthLogin, nullptr},
        {"/join", RouteId::Join, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto match = matchRoute(QString::fromUtf8(c.path));
        // The match is dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(match.has_value());
        EXPECT_EQ(match->id, c.id);
        if (c.param) {
            const QStringList pair = QString::fromUtf8(c.param).split(QLatin1Char('='));
            EXPECT_EQ(match->param(pair[0]), pair[1]);
        }
    }
    // A route that needs an id does not accept a missing or empty one, as /task and /task//x show.
    for (const char* unknown : {"/", "/nowhere", "/task", "/task//x", "/projects/p1/other", "/guest"}) {
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(matchRoute(QString::fromUtf8(unknown)).has_value());
    }
}

TEST(RouteTableTest, SixRoutesStandOutsideTheShell)
{
    ASSERT_EQ(routeDefinitions().size(), 31);
    int outside = 0;
    for (const RouteDefinition& definition : routeDefinitions()) {
        // Comparing addresses proves that the lookup returns the list's own element. It would also
        // fail if two entries shared an id.
        EXPECT_EQ(&routeDefinition(definition.id), &definition);
        EXPECT_FALSE(definition.title.isEmpty());
        outside += definition.inShell ? 0 : 1;
    }
    EXPECT_EQ(outside, 6);
}

} // namespace
} // namespace korvane
