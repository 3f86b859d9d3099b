#pragma once

#include "features/auth/presentation/auth_page.h"

#include <qcoro/qcorotask.h>

class QCheckBox;

namespace korvane {

class AccountActions;
class AppButton;
class AppLabel;
class AuthField;

// The sign-in screen ("/auth/login"). Fills itself from the remembered sign-in
// without overwriting typed text; a second request while busy is ignored.
// navigationRequested() carries the location to go to (replacing this one).
class LoginScreen : public AuthPage
{
    Q_OBJECT

public:
    LoginScreen(AccountActions& actions, QString next = {}, QWidget* parent = nullptr);

    AuthField* emailField() const { return m_email; }
    AuthField* passwordField() const { return m_password; }
    QCheckBox* rememberBox() const { return m_remember; }
    AppButton* submitButton() const { return m_submit; }
    QString errorMessage() const;
    bool isBusy() const { return m_busy; }

    void submit();

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    QCoro::Task<> fillFromMemory();
    void setBusy(bool busy);
    void showRememberState();

    AccountActions& m_actions;
    QString m_next;
    AuthField* m_email;
    AuthField* m_password;
    QCheckBox* m_remember;
    AppLabel* m_rememberProblem;
    AppLabel* m_error;
    AppButton* m_submit;
    bool m_busy = false;
};

} // namespace korvane
