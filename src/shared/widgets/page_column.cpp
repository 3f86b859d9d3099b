/*
 * Computes a main page's centred content column, clamping its width and height at zero so a tiny
 * page never yields a negative size.
 */
#include "shared/widgets/page_column.h"

#include <algorithm>

namespace korvane {

QRect pageColumnGeometry(const QSize& page, int windowWidth)
{
    const bool wide = windowWidth >= 900;
    const int side = wide ? 0 : 16;
    const int top = wide ? 56 : 24;
    const int width = std::min(kPageColumnMaxWidth, std::max(0, page.width() - 2 * side));
    return {(page.width() - width) / 2, top, width, std::max(0, page.height() - top - 24)};
}

} // namespace korvane
