/*
 * Hands the caller a new gallery page with no parent, which it must own.
 */
#include "features/design/presentation/design_gallery_factory.h"

#include "features/design/presentation/design_gallery_screen.h"

namespace korvane {

QWidget* createDesignGalleryScreen(ProviderScope&, const RouteMatch&)
{
    return new DesignGalleryScreen;
}

} // namespace korvane
