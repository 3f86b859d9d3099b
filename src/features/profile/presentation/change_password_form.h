#pragma once

#include <QWidget>

namespace korvane {

class AccountActions;
class AppButton;
class AuthField;
class InlineError;
class ModalRoute;

// The change-password sheet's form: current password, new password twice, one
// show/hide toggle for all three. Closes its route with true once changed.
class ChangePasswordForm : public QWidget
{
    Q_OBJECT

public:
    ChangePasswordForm(AccountActions& actions, ModalRoute* route, QWidget* parent = nullptr);

    AuthField* currentField() const { return m_current; }
    AuthField* nextField() const { return m_next; }
    AuthField* repeatField() const { return m_repeat; }
    AppButton* submitButton() const { return m_submit; }
    QString errorMessage() const;
    bool isSubmitting() const { return m_submitting; }

    void submit();

private:
    void setObscured(bool obscured);
    void setError(const QString& text);

    AccountActions& m_actions;
    ModalRoute* m_route;
    AuthField* m_current;
    AuthField* m_next;
    AuthField* m_repeat;
    InlineError* m_error;
    AppButton* m_submit;
    bool m_submitting = false;
};

// Opens the form as a bottom sheet (narrow window) or a dialog at most 440 wide; on a
// successful change it closes and shows "Пароль изменён".
ModalRoute* showChangePasswordSheet(QWidget* context, AccountActions& actions);

} // namespace korvane
