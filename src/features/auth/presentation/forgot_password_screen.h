#pragma once

#include "features/auth/presentation/auth_page.h"

#include <qcoro/qcorotask.h>

namespace korvane {

class AccountActions;
class AppButton;
class AppLabel;
class AuthField;

// "/auth/forgot": asks for the e-mail and has a recovery code sent. It moves on to
// the new-password screen whether or not the address has an account, so the screen
// never tells which addresses are registered.
class ForgotPasswordScreen : public AuthPage
{
    Q_OBJECT

public:
    ForgotPasswordScreen(AccountActions& actions, QString next = {}, QWidget* parent = nullptr);

    AuthField* emailField() const { return m_email; }
    AppButton* submitButton() const { return m_submit; }
    QString errorMessage() const;

    void submit();

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    void setBusy(bool busy);

    AccountActions& m_actions;
    QString m_next;
    AuthField* m_email;
    AppLabel* m_error;
    AppButton* m_submit;
    bool m_busy = false;
};

} // namespace korvane
