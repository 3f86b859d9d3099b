#pragma once

#include <QString>

namespace korvane {

// The Russian word form for a count: `one` for 1, 21, 101…; `few` for 2–4, 22–24…;
// `many` for 0, 5–20, 25–30, 111–114…
QString russianPlural(qint64 count, const QString& one, const QString& few, const QString& many);

} // namespace korvane
