#pragma once

#include <QString>

class QWidget;

namespace korvane::bench {

// Types one key into `widget` as a person would: a press and a release.
void typeKey(QWidget* widget, int key, const QString& text = {});

} // namespace korvane::bench
