#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

// What invite and guest link drafts both refuse: an expiry that is not in the future and a
// password too short to protect anything. None when both are fine.
std::optional<QString> linkExpiryOrPasswordProblem(const std::optional<QDateTime>& expiresAt,
                                                   const std::optional<QString>& password, const QDateTime& now);

} // namespace korvane
