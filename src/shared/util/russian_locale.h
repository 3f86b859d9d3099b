#pragma once

#include <QLocale>

namespace korvane {

// The locale every date and number shown to the user is written in, whatever the system's.
const QLocale& russianLocale();

} // namespace korvane
