/*
 * Turns an address into a request for a reset code and then a move to "/auth/reset". Enter in the
 * field and a click on the button both reach submit(), which checks the input, raises the busy
 * flag and hands the request to runAccountStep(). Its callback lowers the flag, then either
 * navigates or shows the error. The m_next location is not used here, only passed along with each
 * navigation.
 */
#include "features/auth/presentation/forgot_password_screen.h"

#include "features/auth/domain/auth_wording.h"
#include "features/auth/application/account_actions.h"
#include "features/auth/application/account_step.h"
#include "shared/widgets/auth_field.h"
#include "features/auth/presentation/auth_location.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"

#include <QLineEdit>
#include <QPushButton>

namespace korvane {

namespace {

// The wording for "no such account": answered like a success instead.
const QString kUnknownAccountMessage = QStringLiteral("Если такой аккаунт есть, код уже на почте.");

} // namespace

ForgotPasswordScreen::ForgotPasswordScreen(AccountActions& actions, QString next, QWidget* parent)
    : AuthPage(parent)
    , m_actions(actions)
    , m_next(std::move(next))
{
    setObjectName(QStringLiteral("forgotPasswordScreen"));
    addTitle(QStringLiteral("Сброс пароля"), false);
    addSpacing(8);
    addText(QStringLiteral("Введите email от аккаунта - пришлём 6-значный код для установки нового пароля."));
    addSpacing(24);
    m_email = new AuthField(QStringLiteral("Email"), false, this);
    m_email->setObjectName(QStringLiteral("emailField"));
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    addWidget(m_email);
    setInitialFocus(m_email->lineEdit());
    m_error = addMessage(QStringLiteral("errorMessage"), AppColorToken::Danger);
    addSpacing(16);
    m_submit = new AppButton(QStringLiteral("Отправить код"), AppButtonVariant::Primary, this);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    addWidget(m_submit);
    addSpacing(8);
    // The way back to sign-in keeps m_next, so the place the user was heading for survives the
    // detour.
    connect(addLink(QStringLiteral("Вернуться ко входу"), AppColorToken::Accent, QStringLiteral("loginLink")),
            &QPushButton::clicked, this,
            [this] { Q_EMIT navigationRequested(withReturnPath(QStringLiteral("/auth/login"), m_next)); });
    connect(m_email, &AuthField::returnPressed, this, &ForgotPasswordScreen::submit);
    connect(m_submit, &AppButton::clicked, this, &ForgotPasswordScreen::submit);
}

QString ForgotPasswordScreen::errorMessage() const
{
    // isHidden() tells whether the label itself is hidden, so the answer is right even while the
    // page is not on screen.
    return m_error->isHidden() ? QString() : m_error->text();
}

void ForgotPasswordScreen::submit()
{
    // Enter in the field does not go through the disabled button, so the flag has to stop a second
    // request.
    if (m_busy)
        return;
    // Only spaces count as empty after trimming. The format is not checked here.
    const QString email = m_email->text().trimmed();
    if (email.isEmpty()) {
        showMessage(m_error, QStringLiteral("Введите email."));
        return;
    }
    setBusy(true);
    showMessage(m_error, QString());
    // The address is captured by value, so the request and the later navigation use the same one
    // even if the field is edited meanwhile.
    runAccountStep(
        this, [this, email] { return m_actions.requestPasswordReset(email); },
        [this, email](const std::optional<QString>& failure) {
            setBusy(false);
            // No failure gives an empty message. The unknown account is recognised by its text, so
            // kUnknownAccountMessage must stay identical to what resetRequestErrorMessage()
            // returns for it.
            const QString message = failure ? resetRequestErrorMessage(*failure) : QString();
            // "No such account" moves on like a success.
            if (message.isEmpty() || message == kUnknownAccountMessage)
                Q_EMIT navigationRequested(withQuery(QStringLiteral("/auth/reset"),
                                                     {{QStringLiteral("email"), email}, {QStringLiteral("next"), m_next}}));
            else
                showMessage(m_error, message);
        });
}

void ForgotPasswordScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_submit->setText(busy ? QStringLiteral("Отправка…") : QStringLiteral("Отправить код"));
    m_submit->setEnabled(!busy);
}

} // namespace korvane
