#pragma once

#include "shared/util/problem_status.h"

namespace korvane {

// Whether the system's credential store answers. Without one nothing secret is kept
// (no remembered password, no session across a restart); the sign-in page says so.
class CredentialStoreStatus : public ProblemStatus
{
    Q_OBJECT

public:
    static CredentialStoreStatus& instance();

    static QString missingStoreText()
    {
        return QStringLiteral("Хранилище паролей (Secret Service или KWallet) не отвечает: логин и пароль не "
                              "запомнятся, и после перезапуска нужно будет войти снова.");
    }
};

} // namespace korvane
