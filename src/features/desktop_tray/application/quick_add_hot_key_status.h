#pragma once

#include "shared/util/problem_status.h"

namespace korvane {

// Whether the system-wide quick-add key could be registered, for the settings to
// show when it could not (another program may own the combination).
class QuickAddHotKeyStatus : public ProblemStatus
{
    Q_OBJECT

public:
    static QuickAddHotKeyStatus& instance();
};

} // namespace korvane
