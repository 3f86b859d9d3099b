#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace korvane {

class ModalRoute;

// Shows a freshly issued guest link once, with a copy button. When this device could
// not keep the text (`stored` false) the note says so: this is the only chance to copy it.
ModalRoute* showGuestSecretDialog(QWidget* context, const QString& title, const QString& linkText, bool stored,
                                  std::function<void(const QString&)> copy);

} // namespace korvane
