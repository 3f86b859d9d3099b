/*
 * Signs the user in with an e-mail and password and sends them on to where they were heading. The
 * constructor builds the form and starts fillFromMemory(), which may fill the fields later, once
 * the stored sign-in has been read. submit() checks the address, sets the busy state and runs
 * signIn() through runAccountStep(); the callback ends the busy state and either shows the worded
 * failure or emits the location made from m_next. The remember box follows CredentialStoreStatus
 * for as long as the page lives.
 */
#include "features/auth/presentation/login_screen.h"

#include "shared/backend/credential_store_status.h"

#include "features/auth/domain/email_format.h"

#include "features/auth/domain/auth_wording.h"
#include "features/auth/application/account_actions.h"
#include "features/auth/application/account_step.h"
#include "shared/widgets/auth_field.h"
#include "features/auth/presentation/auth_location.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace korvane {

LoginScreen::LoginScreen(AccountActions& actions, QString next, QWidget* parent)
    : AuthPage(parent)
    , m_actions(actions)
    , m_next(std::move(next))
{
    setObjectName(QStringLiteral("loginScreen"));
    addTitle(QStringLiteral("Korvane"), true);
    addSpacing(8);
    // Reads m_next because the next parameter has already been moved from. A location such as
    // "/join/abc" gets the invitation wording, while "/today" or an empty one gets the plain line.
    addText(m_next.startsWith(QStringLiteral("/join")) ? QStringLiteral("Войдите в аккаунт, чтобы принять приглашение")
                                                        : QStringLiteral("Войдите в аккаунт"))
        ->setObjectName(QStringLiteral("subtitle"));
    addSpacing(24);
    m_email = new AuthField(QStringLiteral("Email"), false, this);
    m_email->setObjectName(QStringLiteral("emailField"));
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    addWidget(m_email);
    setInitialFocus(m_email->lineEdit());
    addSpacing(12);
    m_password = new AuthField(QStringLiteral("Пароль"), true, this);
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_password->lineEdit()->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    addWidget(m_password);
    addSpacing(12);
    m_remember = new QCheckBox(QStringLiteral("Запомнить логин и пароль"), this);
    m_remember->setObjectName(QStringLiteral("rememberBox"));
    // Checked by default; showRememberState() below unchecks it when the store has a problem, so
    // this has to come first.
    m_remember->setChecked(true);
    addWidget(m_remember);
    // Without a credential store nothing can be remembered: the box says why instead.
    m_rememberProblem = addMessage(QStringLiteral("rememberProblem"), AppColorToken::TextMuted);
    connect(&CredentialStoreStatus::instance(), &CredentialStoreStatus::changed, this, &LoginScreen::showRememberState);
    // The signal reports later changes only, so the current state is applied once by hand. Both
    // the box and the problem label must exist by now.
    showRememberState();
    m_error = addMessage(QStringLiteral("errorMessage"), AppColorToken::Danger);
    addSpacing(16);
    m_submit = new AppButton(QStringLiteral("Войти"), AppButtonVariant::Primary, this);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    addWidget(m_submit);
    addSpacing(8);
    // All three links pass m_next on, so a detour through another screen does not lose the target.
    connect(addLink(QStringLiteral("Забыли пароль?"), AppColorToken::TextSecondary, QStringLiteral("forgotLink")),
            &QPushButton::clicked, this,
            [this] { Q_EMIT navigationRequested(withReturnPath(QStringLiteral("/auth/forgot"), m_next)); });
    connect(addLink(QStringLiteral("Нет аккаунта? Зарегистрироваться"), AppColorToken::Accent, QStringLiteral("registerLink")),
            &QPushButton::clicked, this,
            [this] { Q_EMIT navigationRequested(withReturnPath(QStringLiteral("/auth/register"), m_next)); });
    connect(addLink(QStringLiteral("Не подтвердили email? Ввести код"), AppColorToken::TextMuted, QStringLiteral("verifyLink")),
            &QPushButton::clicked, this,
            [this] { Q_EMIT navigationRequested(withReturnPath(QStringLiteral("/auth/verify"), m_next)); });

    connect(m_email, &AuthField::returnPressed, this, [this] { m_password->lineEdit()->setFocus(); });
    connect(m_password, &AuthField::returnPressed, this, &LoginScreen::submit);
    // The address's own error goes as soon as the address is right.
    connect(m_email->lineEdit(), &QLineEdit::textChanged, this, [this] {
        // Comparing the shown text limits this to the address error: a failed sign-in stays
        // visible while the e-mail is being edited.
        if (errorMessage() == kBadEmailMessage && looksLikeEmail(m_email->text()))
            showMessage(m_error, QString());
    });
    connect(m_submit, &AppButton::clicked, this, &LoginScreen::submit);
    // Comes last because a QCoro task starts running at once, inside this call, and it uses the
    // fields and their initial focus.
    fillFromMemory();
}

QString LoginScreen::errorMessage() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

void LoginScreen::submit()
{
    if (m_busy)
        return;
    // Focus is dropped before the checks, so also when the input is then refused. focusWidget() is
    // null when no child has had focus.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    const QString email = m_email->text().trimmed();
    if (!looksLikeEmail(email)) {
        showMessage(m_error, kBadEmailMessage);
        return;
    }
    setBusy(true);
    showMessage(m_error, QString());
    // Taken as typed, without the trimming the e-mail gets, since spaces may belong to a password.
    // The step captures copies, so edits made during the request do not change what is sent.
    const QString password = m_password->text();
    const bool remember = m_remember->isChecked();
    runAccountStep(
        this, [this, email, password, remember] { return m_actions.signIn(email, password, remember); },
        [this](const std::optional<QString>& failure) {
            // Comes before the outcome is looked at, so the button works again after a failure
            // too.
            setBusy(false);
            if (failure)
                showMessage(m_error, signInErrorMessage(*failure));
            else
                Q_EMIT navigationRequested(afterSignIn(m_next));
        });
}

QCoro::Task<> LoginScreen::fillFromMemory()
{
    // The page may be destroyed while the read is pending. The guard lives in the coroutine's
    // frame and turns null then, so no member is touched after the wait.
    QPointer<LoginScreen> self(this);
    const std::optional<RememberedSignIn> remembered = co_await m_actions.readRememberedSignIn();
    if (!self || !remembered)
        co_return;
    // Kept in a variable because the field is no longer empty once it has been filled, and the
    // caret step below needs to know who filled it.
    const bool emailFilled = m_email->text().isEmpty() && !remembered->email.isEmpty();
    if (emailFilled)
        m_email->setText(remembered->email);
    if (m_password->text().isEmpty() && !remembered->password.isEmpty())
        m_password->setText(remembered->password);
    // The e-mail is known: the caret waits where typing goes on, in the password.
    if (emailFilled && m_password->text().isEmpty()) {
        setInitialFocus(m_password->lineEdit());
        // The caret moves only if it is still in the e-mail field; focus that the user has put
        // elsewhere is left alone.
        if (m_email->lineEdit()->hasFocus())
            m_password->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
}

void LoginScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_submit->setText(busy ? QStringLiteral("Вход…") : QStringLiteral("Войти"));
    m_submit->setEnabled(!busy);
}

void LoginScreen::showRememberState()
{
    const QString problem = CredentialStoreStatus::instance().problem();
    m_remember->setEnabled(problem.isEmpty());
    // A disabled box would otherwise keep its tick, and submit() reads the tick. When the problem
    // goes away the box is enabled again but stays unchecked until the user ticks it.
    if (!problem.isEmpty())
        m_remember->setChecked(false);
    showMessage(m_rememberProblem, problem);
}

} // namespace korvane
