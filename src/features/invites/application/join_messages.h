#pragma once

#include "features/invites/domain/join_result.h"

#include <QString>

#include <exception>

namespace korvane {

// The message for a refused join; empty for the statuses that are not refusals
// (joined, already a member, a password asked for or wrong).
QString joinRefusalMessage(JoinStatus status);
// The message for a join that failed outright (offline, unexpected answer).
QString joinFailureMessage(const std::exception& failure);

} // namespace korvane
