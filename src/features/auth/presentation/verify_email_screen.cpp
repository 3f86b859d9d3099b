/*
 * Confirms a new account's e-mail address with the code sent to it. The constructor arranges the
 * base class's parts in screen order, and submit() hands verifySignupCode() to startSubmit() once
 * the fields pass the shared check. The remaining overrides tell the base how to resend the code
 * and what to display.
 */
#include "features/auth/presentation/verify_email_screen.h"

#include "features/auth/domain/auth_wording.h"
#include "features/auth/application/account_actions.h"
#include "features/auth/presentation/auth_location.h"
#include "features/auth/presentation/code_field.h"


namespace korvane {

VerifyEmailScreen::VerifyEmailScreen(AccountActions& actions, QString email, QString next, QWidget* parent)
    : CodeEntryScreen(actions, std::move(email), std::move(next), parent)
{
    setObjectName(QStringLiteral("verifyEmailScreen"));
    addTitle(QStringLiteral("Подтвердите email"), false);
    addSpacing(8);
    addText(QStringLiteral("Введите 6-значный код из письма. После подтверждения вы сразу войдёте в аккаунт."));
    addSpacing(24);
    addEmailField();
    addSpacing(12);
    addCodeField();
    addMessagesAndButtons(submitLabel(false));
    connect(codeField(), &CodeField::returnPressed, this, &VerifyEmailScreen::submit);
    finishLayout();
}

void VerifyEmailScreen::submit()
{
    // Enter in the code field gets here without the button, so a running step has to be refused by
    // the flag.
    if (m_busy)
        return;
    if (const QString problem = checkEmailAndCode(); !problem.isEmpty()) {
        setError(problem);
        return;
    }
    // The trimmed values are fixed at this moment, so later edits do not reach the running check.
    startSubmit([this, email = trimmedEmail(), code = trimmedCode()] { return m_actions.verifySignupCode(email, code); });
}

QCoro::Task<> VerifyEmailScreen::sendCode(QString email)
{
    co_await m_actions.resendConfirmation(email);
}

QString VerifyEmailScreen::wordingFor(const QString& failureText) const
{
    return confirmationErrorMessage(failureText);
}

QString VerifyEmailScreen::submitLabel(bool busy) const
{
    return busy ? QStringLiteral("Проверка…") : QStringLiteral("Подтвердить");
}

} // namespace korvane
