#pragma once

// The confirmation dialog moved to the kit; this path stays for older includes.
#include "shared/widgets/confirm_dialog.h"
