/*
 * Declares a form page that owns its input state and reports its result only as a location to go
 * to. Callers can reach the fields and the button through accessors, while the busy flag is
 * read-only from outside.
 */
#pragma once

#include "features/auth/presentation/auth_page.h"

#include <qcoro/qcorotask.h>

namespace korvane {

class AccountActions;
class AppButton;
class AppLabel;
class AuthField;

// The registration screen ("/auth/register"): on success it moves on to the e-mail
// code screen with the address.
class RegisterScreen : public AuthPage
{
    Q_OBJECT

public:
    // The number 8 is also written out in the message below and in the password field's caption;
    // change them together.
    static constexpr int kMinPasswordLength = 8;
    // Doubles as the marker by which clearFixedFieldError() recognises this error.
    static inline const QString kShortPasswordMessage = QStringLiteral("Пароль должен быть не короче 8 символов.");

    RegisterScreen(AccountActions& actions, QString next = {}, QWidget* parent = nullptr);

    AuthField* emailField() const { return m_email; }
    AuthField* passwordField() const { return m_password; }
    AppButton* submitButton() const { return m_submit; }
    QString errorMessage() const;
    bool isBusy() const { return m_busy; }

    void submit();

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    void setBusy(bool busy);
    void clearFixedFieldError();

    AccountActions& m_actions;
    QString m_next;
    AuthField* m_email;
    AuthField* m_password;
    AppLabel* m_error;
    AppButton* m_submit;
    bool m_busy = false;
};

} // namespace korvane
