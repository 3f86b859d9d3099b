#pragma once

// The signed-in user seam lives with the backend client, below the features.
#include "shared/backend/current_user.h"
