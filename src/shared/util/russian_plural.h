#pragma once

#include <QString>

namespace korvane {

// The word form for a count: "1 раз", "2 раза", "5 раз", "11 раз", "21 раз", "0 раз".
QString russianPlural(qint64 count, const QString& one, const QString& few, const QString& many);

} // namespace korvane
