/*
 * Awaits the step, turns a std::exception from it into text, and hands the outcome to the
 * callback, or drops it if the screen is gone.
 */
#include "features/auth/application/account_step.h"

#include "features/auth/domain/auth_wording.h"

namespace korvane {

QCoro::Task<> runAccountStep(QPointer<QObject> screen, std::function<QCoro::Task<>()> step,
                             std::function<void(const std::optional<QString>& failureText)> finished)
{
    std::optional<QString> failure;
    try {
        co_await step();
    } catch (const std::exception& error) {
        failure = authFailureText(error);
    }
    if (screen)
        finished(failure);
}

} // namespace korvane
