#pragma once

#include <QStringList>
#include <QWidget>

namespace korvane {

// One key of a combination, drawn as a small bordered cap.
QWidget* makeKeyCap(const QString& text, QWidget* parent);
// The caps of `parts` with a "+" between each two.
QWidget* makeKeyCaps(const QStringList& parts, QWidget* parent);

} // namespace korvane
