#pragma once

#include <QString>

namespace korvane {

// The change-password form's own checks, first failing one wins; the texts are
// taken as typed. Empty when the form may be sent.
QString changePasswordProblem(const QString& current, const QString& next, const QString& repeat);

// The sentence for a failed change, from the failure's text.
QString changePasswordErrorMessage(const QString& failureText);

// The fixed sentence for a failed account deletion; the failure's own text stays in
// the log, never on screen.
QString deleteAccountErrorMessage();

} // namespace korvane
