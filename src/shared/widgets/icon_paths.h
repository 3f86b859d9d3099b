#pragma once

#include <QPainterPath>
#include <QPointF>

#include <initializer_list>

namespace korvane::icon_paths {

// Shapes on the 24-unit icon grid that the icon painters outline and fill.

// The outline of `path` drawn `width` wide with round caps and joins.
QPainterPath stroked(const QPainterPath& path, double width);
QPainterPath polyline(std::initializer_list<QPointF> points);
QPainterPath circle(double cx, double cy, double r);
QPainterPath rounded(double x, double y, double w, double h, double r);

} // namespace korvane::icon_paths
