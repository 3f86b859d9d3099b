#pragma once

#include "shared/util/problem_status.h"

namespace korvane {

// Why notifications cannot be shown on this desktop (no notification server and no
// tray, say), or nothing when they can. The desktop's service sets it; the
// notification settings say it rather than claim that a test worked.
class NotificationDeliveryStatus : public ProblemStatus
{
    Q_OBJECT

public:
    static NotificationDeliveryStatus& instance();
};

} // namespace korvane
