#pragma once

#include <memory>

class QTranslator;

namespace korvane {

// Makes the whole application speak Russian: the default locale (dates, numbers)
// and Qt's own translations of the stock widgets (context menus, colour and file
// dialogs, the text fields' menu) from the system's Qt translations. Returns the
// installed translator (none when the translations are not on this machine).
std::unique_ptr<QTranslator> applyRussianLocale();

} // namespace korvane
