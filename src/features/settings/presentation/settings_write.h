#pragma once

#include <functional>

class QWidget;

namespace korvane {

// Runs one write of a settings control. A refusal shows its own message, any other
// failure a general one; the control keeps showing the stored value either way.
// True when the write went through.
bool runSettingsWrite(QWidget* context, const std::function<void()>& write);

} // namespace korvane
