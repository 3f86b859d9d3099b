/*
 * Sets a new password with the help of an e-mailed code. The base class supplies the e-mail and
 * code fields and runs the submit; this class adds the password field, the checks and the two-step
 * action. Its overrides give the base the way to send another code, the error wording and the
 * button labels.
 */
#include "features/auth/presentation/reset_password_screen.h"

#include "features/auth/domain/auth_wording.h"
#include "features/auth/application/account_actions.h"
#include "shared/widgets/auth_field.h"

namespace korvane {

ResetPasswordScreen::ResetPasswordScreen(AccountActions& actions, QString email, QString next, QWidget* parent)
    : CodeEntryScreen(actions, std::move(email), std::move(next), parent)
{
    setObjectName(QStringLiteral("resetPasswordScreen"));
    addTitle(QStringLiteral("Новый пароль"), false);
    addSpacing(8);
    addText(QStringLiteral("Введите 6-значный код из письма и задайте новый пароль. После подтверждения вы сразу "
                           "войдёте в аккаунт."));
    addSpacing(24);
    addEmailField();
    addSpacing(12);
    addCodeField();
    addSpacing(12);
    m_password = new AuthField(QStringLiteral("Новый пароль (мин. 8 символов)"), true, this);
    m_password->setObjectName(QStringLiteral("passwordField"));
    addWidget(m_password);
    // The label is passed from here because virtual calls reach this class's override only once
    // the base constructor has finished.
    addMessagesAndButtons(submitLabel(false));
    connect(m_password, &AuthField::returnPressed, this, &ResetPasswordScreen::submit);
    finishLayout();
}

void ResetPasswordScreen::submit()
{
    if (m_busy)
        return;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    QString problem = checkEmailAndCode();
    // The length is checked only when the e-mail and code are fine, so the earlier problem is the
    // one shown.
    if (problem.isEmpty() && m_password->text().size() < kMinPasswordLength)
        problem = QStringLiteral("Пароль должен быть не короче 8 символов.");
    if (!problem.isEmpty()) {
        setError(problem);
        return;
    }
    // Copies the inputs now; verifyThenSave() takes them by value, so its coroutine keeps its own
    // strings through both waits.
    startSubmit([this, email = trimmedEmail(), code = trimmedCode(), password = m_password->text()] {
        return verifyThenSave(email, code, password);
    });
}

QCoro::Task<> ResetPasswordScreen::verifyThenSave(QString email, QString code, QString password)
{
    // The account actions outlive the page, which may go while the code is checked.
    AccountActions& actions = m_actions;
    // The order matters: the password is saved for the user this step signs in. If it throws,
    // updatePassword() is not reached.
    co_await actions.verifyPasswordResetCode(email, code); // signs the user in
    co_await actions.updatePassword(password);
}

QCoro::Task<> ResetPasswordScreen::sendCode(QString email)
{
    co_await m_actions.requestPasswordReset(email);
}

QString ResetPasswordScreen::wordingFor(const QString& failureText) const
{
    return newPasswordErrorMessage(failureText);
}

QString ResetPasswordScreen::submitLabel(bool busy) const
{
    return busy ? QStringLiteral("Сохранение…") : QStringLiteral("Сохранить пароль");
}

} // namespace korvane
