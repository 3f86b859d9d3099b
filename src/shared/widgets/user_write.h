#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace korvane {

// What a failed write says when it has no message of its own.
QString saveFailedText();

// Runs one write the user set off (a click, a tap, a drop, a timer of theirs). A
// refusal meant for the user shows its own message, any other failure
// `failureText`; the exception never leaves the handler. True when the write went
// through. Nothing is shown once `context` is gone.
bool runUserWrite(QWidget* context, const std::function<void()>& write, const QString& failureText = saveFailedText());

// The same for a write that awaits.
QCoro::Task<bool> runUserWriteAsync(QWidget* context, std::function<QCoro::Task<>()> write,
                                    QString failureText = saveFailedText());

// Shows the message of a failed write: the user's own for a refusal meant for them,
// `failureText` otherwise, and logs the cause.
void reportWriteFailure(QWidget* context, const std::exception& error, const QString& failureText = saveFailedText());

} // namespace korvane
