#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvane {

class AuthGateway;

// A plain e-mail and password form on the sign-in location.
class SignInPlaceholder : public QWidget
{
    Q_OBJECT

public:
    explicit SignInPlaceholder(AuthGateway& auth, QWidget* parent = nullptr);

private:
    void submit();

    AuthGateway& m_auth;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_submit = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace korvane
