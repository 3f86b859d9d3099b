#pragma once

#include "features/auth/presentation/auth_page.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace korvane {

class AccountActions;
class AppButton;
class AppLabel;
class AuthField;
class CodeField;
class ResendCooldown;

// What the two code screens share: the e-mail and code fields, the info and error
// lines, and the resend button with its one-minute cooldown. The cooldown starts at
// once when the screen opens with an e-mail (a code has just been sent).
class CodeEntryScreen : public AuthPage
{
    Q_OBJECT

public:
    AuthField* emailField() const { return m_email; }
    CodeField* codeField() const { return m_code; }
    AppButton* submitButton() const { return m_submit; }
    AppButton* resendButton() const { return m_resend; }
    ResendCooldown* cooldown() const { return m_cooldown; }
    QString errorMessage() const;
    QString infoMessage() const;

    virtual void submit() = 0;
    void resend();

Q_SIGNALS:
    void navigationRequested(const QString& location);

protected:
    CodeEntryScreen(AccountActions& actions, QString email, QString next, QWidget* parent);

    // Builds the parts in screen order; subclasses call these from their constructor.
    void addEmailField();
    void addCodeField();
    void addMessagesAndButtons(const QString& submitLabel);
    void finishLayout();

    virtual QCoro::Task<> sendCode(QString email) = 0;
    virtual QString wordingFor(const QString& failureText) const = 0;
    virtual QString submitLabel(bool busy) const = 0;

    void setBusy(bool busy);
    // Runs the confirm or save step; then on to `next` (or "/today"), or the error in
    // the screen's wording.
    void startSubmit(std::function<QCoro::Task<>()> step);
    void setError(const QString& text);
    void setInfo(const QString& text);
    QString trimmedEmail() const;
    QString trimmedCode() const;
    // Empty when both are fine, else the message to show.
    QString checkEmailAndCode() const;

    AccountActions& m_actions;
    QString m_next;
    bool m_busy = false;

private:
    void refreshResend();

    QString m_initialEmail;
    AuthField* m_email = nullptr;
    CodeField* m_code = nullptr;
    AppLabel* m_info = nullptr;
    AppLabel* m_error = nullptr;
    AppButton* m_submit = nullptr;
    AppButton* m_resend = nullptr;
    ResendCooldown* m_cooldown;
    bool m_resending = false;
};

} // namespace korvane
