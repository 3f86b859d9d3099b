#pragma once

#include "features/auth/presentation/code_entry_screen.h"

namespace korvane {

// "/auth/reset": the e-mail, the recovery code and a new password; the code signs
// the user in and the new password is saved.
class ResetPasswordScreen : public CodeEntryScreen
{
    Q_OBJECT

public:
    static constexpr int kMinPasswordLength = 8;

    ResetPasswordScreen(AccountActions& actions, QString email = {}, QString next = {}, QWidget* parent = nullptr);

    AuthField* passwordField() const { return m_password; }
    void submit() override;

protected:
    QCoro::Task<> sendCode(QString email) override;
    QString wordingFor(const QString& failureText) const override;
    QString submitLabel(bool busy) const override;

private:
    QCoro::Task<> verifyThenSave(QString email, QString code, QString password);

    AuthField* m_password = nullptr;
};

} // namespace korvane
