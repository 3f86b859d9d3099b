#pragma once

#include <QString>

#include <exception>

namespace korvane {

// The full textual form of a failed account operation: for backend failures the
// server's message, status and code; for our own the message.
QString authFailureText(const std::exception& failure);

// The five tables that turn a failure text into the Russian sentence a screen
// shows. Rows are tried in order; the order is part of the behaviour.
QString signInErrorMessage(const QString& failureText);
QString registrationErrorMessage(const QString& failureText);
QString resetRequestErrorMessage(const QString& failureText);
QString newPasswordErrorMessage(const QString& failureText);
QString confirmationErrorMessage(const QString& failureText);

} // namespace korvane
