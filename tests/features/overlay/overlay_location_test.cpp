/*
 * Checks two mappings of an overlay route name: the location the overlay starts at and the app
 * route to fall back on. One table feeds both functions the same input, so each row shows where
 * the results agree and where they part.
 */
#include "features/overlay/application/overlay_location.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

struct LocationCase
{
    const char* route;
    const char* location;
    const char* fallback;
};

TEST(OverlayLocationTest, RouteNamesMapToOverlayLocationsAndFallbacks)
{
    // A quick-add route without a query starts as it is, but its fallback gains due=today; a query
    // that is given is kept in both. Text that is no valid URL, such as the unclosed bracket in
    // the last row, is treated like an unknown page.
    const LocationCase cases[] = {
        {"/overlay/quick-add?due=today", "/quick-add?due=today", "/quick-add?due=today"},
        {"/overlay/quick-add", "/quick-add", "/quick-add?due=today"},
        {"/overlay/task/abc", "/task/abc", "/task/abc"},
        {"/overlay/task/abc?tab=notes", "/task/abc?tab=notes", "/task/abc?tab=notes"},
        // A task route without an id, the bare prefix and unknown pages close at once.
        {"/overlay/task/", "/closing", "/quick-add?due=today"},
        {"/overlay", "/closing", "/quick-add?due=today"},
        {"/overlay/projects/p1", "/closing", "/quick-add?due=today"},
        {"/overlay/quick-add/extra", "/closing", "/quick-add?due=today"},
        {"/overlay/today", "/closing", "/quick-add?due=today"},
        {"http://[bad", "/closing", "/quick-add?due=today"},
    };
    for (const LocationCase& entry : cases) {
        SCOPED_TRACE(entry.route);
        EXPECT_EQ(overlayInitialLocation(QString::fromUtf8(entry.route)), QString::fromUtf8(entry.location));
        EXPECT_EQ(overlayFallbackAppRoute(QString::fromUtf8(entry.route)), QString::fromUtf8(entry.fallback));
    }
}

} // namespace
} // namespace korvane
