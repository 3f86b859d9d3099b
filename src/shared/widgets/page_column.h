#pragma once

#include <QRect>
#include <QSize>

namespace korvane {

// Where a main page's content column stands, so every page's title starts at the same
// place: at most kPageColumnMaxWidth wide and centred; in a window from 900 wide with
// no side insets and 56 above, in a narrower one 16 at the sides and 24 above; 24 is
// left below.
constexpr int kPageColumnMaxWidth = 760;

QRect pageColumnGeometry(const QSize& page, int windowWidth);

} // namespace korvane
