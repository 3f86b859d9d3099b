#pragma once

#include <QString>

namespace korvane {

// The longest names the tables store; longer ones are refused before a write, with
// a message the user can act on rather than a storage error.
constexpr int kProjectNameLimit = 80;
constexpr int kSectionNameLimit = 80;
constexpr int kLabelNameLimit = 50;

// The trimmed name. Throws UserFacingError with `blankMessage` for a blank name and
// with the limit message for one longer than `limit`.
QString checkedName(const QString& name, int limit, const QString& blankMessage);

QString checkedProjectName(const QString& name);
QString checkedSectionName(const QString& name);
QString checkedLabelName(const QString& name);

// "Название не может быть длиннее 80 символов"
QString nameLimitMessage(int limit);

} // namespace korvane
