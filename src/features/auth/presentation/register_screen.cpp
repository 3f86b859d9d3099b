/*
 * Creates an account from an e-mail and password and leads on to entering the e-mailed code.
 * submit() checks both fields locally, then runs signUp() through runAccountStep() with the busy
 * flag raised; the callback lowers it and shows the worded failure or navigates to "/auth/verify".
 * One label serves local and remote errors alike, so clearFixedFieldError() decides from the text
 * on show whether an edit has settled it.
 */
#include "features/auth/presentation/register_screen.h"

#include "features/auth/domain/email_format.h"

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

RegisterScreen::RegisterScreen(AccountActions& actions, QString next, QWidget* parent)
    : AuthPage(parent)
    , m_actions(actions)
    , m_next(std::move(next))
{
    setObjectName(QStringLiteral("registerScreen"));
    addTitle(QStringLiteral("Korvane"), true);
    addSpacing(8);
    addText(QStringLiteral("Создайте аккаунт"));
    addSpacing(24);
    m_email = new AuthField(QStringLiteral("Email"), false, this);
    m_email->setObjectName(QStringLiteral("emailField"));
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    addWidget(m_email);
    setInitialFocus(m_email->lineEdit());
    addSpacing(12);
    m_password = new AuthField(QStringLiteral("Пароль (мин. 8 символов)"), true, this);
    m_password->setObjectName(QStringLiteral("passwordField"));
    addWidget(m_password);
    m_error = addMessage(QStringLiteral("errorMessage"), AppColorToken::Danger);
    addSpacing(16);
    m_submit = new AppButton(QStringLiteral("Создать аккаунт"), AppButtonVariant::Primary, this);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    addWidget(m_submit);
    addSpacing(8);
    connect(addLink(QStringLiteral("Уже есть аккаунт? Войти"), AppColorToken::Accent, QStringLiteral("loginLink")),
            &QPushButton::clicked, this,
            [this] { Q_EMIT navigationRequested(withReturnPath(QStringLiteral("/auth/login"), m_next)); });

    // Enter walks through the form: from the e-mail to the password, and from there to submit().
    connect(m_email, &AuthField::returnPressed, this, [this] { m_password->lineEdit()->setFocus(); });
    connect(m_password, &AuthField::returnPressed, this, &RegisterScreen::submit);
    // A field's own error goes as soon as the field is right.
    connect(m_email->lineEdit(), &QLineEdit::textChanged, this, &RegisterScreen::clearFixedFieldError);
    connect(m_password->lineEdit(), &QLineEdit::textChanged, this, &RegisterScreen::clearFixedFieldError);
    connect(m_submit, &AppButton::clicked, this, &RegisterScreen::submit);
}

QString RegisterScreen::errorMessage() const
{
    // Checks the label's own hidden flag, not its visibility on screen, so it also works before
    // the page is shown.
    return m_error->isHidden() ? QString() : m_error->text();
}

void RegisterScreen::submit()
{
    // The disabled button is the only guard here; Enter while busy is also refused so
    // that one address is never registered twice at once.
    if (m_busy)
        return;
    // Drops focus before the checks, whatever their result; the pointer is null when no child has
    // had focus.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text();
    // The checks run in screen order and stop at the first problem, so with both fields wrong only
    // the address error appears.
    if (!looksLikeEmail(email)) {
        showMessage(m_error, kBadEmailMessage);
        return;
    }
    // Seven characters are refused and eight pass. The password is not trimmed, so spaces count,
    // and size() counts UTF-16 units, so an emoji outside the basic plane counts as two.
    if (password.size() < kMinPasswordLength) {
        showMessage(m_error, kShortPasswordMessage);
        return;
    }
    setBusy(true);
    showMessage(m_error, QString());
    // Both values are captured as copies. The callback puts that same address into the next
    // location, even if the field has changed since.
    runAccountStep(
        this, [this, email, password] { return m_actions.signUp(email, password); },
        [this, email](const std::optional<QString>& failure) {
            setBusy(false);
            if (failure)
                showMessage(m_error, registrationErrorMessage(*failure));
            else
                Q_EMIT navigationRequested(withQuery(QStringLiteral("/auth/verify"),
                                                     {{QStringLiteral("email"), email}, {QStringLiteral("next"), m_next}}));
        });
}

void RegisterScreen::clearFixedFieldError()
{
    const QString shown = errorMessage();
    // Each error is tied to its own field: with the address error on show, lengthening the
    // password changes nothing. Failures reported by signUp() have other texts and stay until the
    // next submit gets past the checks.
    const bool fixed = (shown == kBadEmailMessage && looksLikeEmail(m_email->text()))
        || (shown == kShortPasswordMessage && m_password->text().size() >= kMinPasswordLength);
    if (fixed)
        showMessage(m_error, QString());
}

void RegisterScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_submit->setText(busy ? QStringLiteral("Создание…") : QStringLiteral("Создать аккаунт"));
    m_submit->setEnabled(!busy);
}

} // namespace korvane
