/*
 * Builds the placeholder page for a matched route, taking its title from the route table.
 */
#include "features/shell/presentation/route_placeholder_factory.h"

#include "features/shell/presentation/route_placeholder_page.h"

namespace korvane {

QWidget* createRoutePlaceholder(ProviderScope&, const RouteMatch& match)
{
    return new RoutePlaceholderPage(routeDefinition(match.id).title);
}

} // namespace korvane
