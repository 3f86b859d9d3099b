#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace korvane {

class AuthController;
class AuthCredentialsStore;
class AuthRepository;

// A plain sign-in, registration and e-mail code form, so that a first run can
// create an account, confirm it with the mailed code and sign in before the full
// account screens exist. Emits signedIn() once a session is there.
class AuthForm : public QWidget
{
    Q_OBJECT

public:
    enum class Page { SignIn, Register, Verify };

    AuthForm(AuthController& controller, AuthRepository& repository, AuthCredentialsStore& credentials,
             QWidget* parent = nullptr);

    Page page() const;
    void showPage(Page page);

Q_SIGNALS:
    void signedIn();

private:
    QWidget* buildSignInPage();
    QWidget* buildRegisterPage();
    QWidget* buildVerifyPage();
    using Wording = QString (*)(const QString&);

    QCoro::Task<> fillRemembered();
    // Runs one account step: busy meanwhile, its failure worded under `label`. True
    // on success; false on failure or when the form went away meanwhile.
    QCoro::Task<bool> runStep(QCoro::Task<> step, QLabel* label, Wording wording);
    QCoro::Task<> submitSignIn();
    QCoro::Task<> submitRegistration();
    QCoro::Task<> submitCode();
    QCoro::Task<> resendCode();
    void setBusy(bool busy);
    void showError(QLabel* label, const QString& message);

    AuthController& m_controller;
    AuthRepository& m_repository;
    AuthCredentialsStore& m_credentials;
    QStackedWidget* m_pages;
    bool m_busy = false;

    QLineEdit* m_signInEmail;
    QLineEdit* m_signInPassword;
    QCheckBox* m_remember;
    QPushButton* m_signInButton;
    QLabel* m_signInError;

    QLineEdit* m_registerEmail;
    QLineEdit* m_registerPassword;
    QPushButton* m_registerButton;
    QLabel* m_registerError;

    QLineEdit* m_verifyEmail;
    QLineEdit* m_code;
    QPushButton* m_verifyButton;
    QPushButton* m_resendButton;
    QLabel* m_verifyMessage;
};

} // namespace korvane
