#pragma once

#include "features/auth/presentation/code_entry_screen.h"

namespace korvane {

// "/auth/verify": the e-mail and the sign-up code; a right code signs the user in.
class VerifyEmailScreen : public CodeEntryScreen
{
    Q_OBJECT

public:
    VerifyEmailScreen(AccountActions& actions, QString email = {}, QString next = {}, QWidget* parent = nullptr);

    void submit() override;

protected:
    QCoro::Task<> sendCode(QString email) override;
    QString wordingFor(const QString& failureText) const override;
    QString submitLabel(bool busy) const override;
};

} // namespace korvane
