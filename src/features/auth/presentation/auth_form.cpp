/*
 * Builds a three-page account form and runs its requests as coroutines. A button or the Enter key
 * starts a submit method, which hands its request to runStep; that one marks the form busy, waits,
 * and shows a failure under the given label. A successful registration leads to the code page,
 * while a successful sign-in or code check emits signedIn. The form can be destroyed while a
 * request is pending, so code after a co_await touches members only once it knows the form still
 * exists.
 */
#include "features/auth/presentation/auth_form.h"

#include "features/auth/application/auth_controller.h"
#include "features/auth/application/auth_credentials_store.h"
#include "features/auth/application/auth_repository.h"
#include "features/auth/domain/auth_wording.h"
#include "shared/util/user_facing_error.h"

#include <QCheckBox>
#include <QDebug>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kColumnWidth = 360;
// The validator pattern and the Russian prompts below spell out the same 6, so a new length has to
// be changed there too.
constexpr int kCodeLength = 6;

// The label holds HTML, so the subtitle is escaped: a "<" in it shows as a character instead of
// starting a tag.
QLabel* titleLabel(const QString& subtitle, QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("<h1>Korvane</h1><p>%1</p>").arg(subtitle.toHtmlEscaped()), parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLineEdit* field(const QString& objectName, const QString& placeholder, bool hidden, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(placeholder);
    if (hidden)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QLabel* messageLabel(const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->hide();
    return label;
}

QPushButton* linkButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    return button;
}

// The layout installs itself on the page when constructed with it. The page builders rely on this
// when they cast page->layout() to QVBoxLayout.
QWidget* column(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setMaximumWidth(kColumnWidth);
    new QVBoxLayout(page);
    return page;
}

} // namespace

// The controller, repository and credentials store are kept as references and not owned, so they
// must outlive the form.
AuthForm::AuthForm(AuthController& controller, AuthRepository& repository, AuthCredentialsStore& credentials,
                   QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_repository(repository)
    , m_credentials(credentials)
    , m_pages(new QStackedWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch();
    layout->addWidget(m_pages, 0, Qt::AlignHCenter);
    layout->addStretch();
    // The order must match the Page enum, because page() and showPage() cast between it and the
    // stack index: SignIn is 0, Register 1, Verify 2.
    m_pages->addWidget(buildSignInPage());
    m_pages->addWidget(buildRegisterPage());
    m_pages->addWidget(buildVerifyPage());
    // Called after the pages are built, since it writes into the sign-in fields. The returned task
    // is dropped on purpose: a QCoro task starts at once and runs on without its handle.
    fillRemembered();
}

AuthForm::Page AuthForm::page() const
{
    return static_cast<Page>(m_pages->currentIndex());
}

void AuthForm::showPage(Page page)
{
    m_pages->setCurrentIndex(static_cast<int>(page));
}

QWidget* AuthForm::buildSignInPage()
{
    QWidget* page = column(this);
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->addWidget(titleLabel(QStringLiteral("Войдите в аккаунт"), page));
    m_signInEmail = field(QStringLiteral("signInEmail"), QStringLiteral("Email"), false, page);
    m_signInPassword = field(QStringLiteral("signInPassword"), QStringLiteral("Пароль"), true, page);
    m_remember = new QCheckBox(QStringLiteral("Запомнить логин и пароль"), page);
    m_remember->setObjectName(QStringLiteral("remember"));
    m_remember->setChecked(true);
    m_signInError = messageLabel(QStringLiteral("signInError"), page);
    m_signInButton = new QPushButton(QStringLiteral("Войти"), page);
    m_signInButton->setObjectName(QStringLiteral("signInButton"));
    m_signInButton->setDefault(true);
    auto* toRegister = linkButton(QStringLiteral("Нет аккаунта? Зарегистрироваться"), page);
    auto* toVerify = linkButton(QStringLiteral("Не подтвердили email? Ввести код"), page);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_signInEmail, m_signInPassword, m_remember, m_signInError,
                                                           m_signInButton, toRegister, toVerify})
        layout->addWidget(widget);

    // Enter in the e-mail field moves on to the password instead of submitting. qOverload<> picks
    // the setFocus without arguments.
    connect(m_signInEmail, &QLineEdit::returnPressed, m_signInPassword, qOverload<>(&QWidget::setFocus));
    // The lambdas start a coroutine and let go of its task; results and failures reach the user
    // through runStep, not through the caller.
    connect(m_signInPassword, &QLineEdit::returnPressed, this, [this] { submitSignIn(); });
    connect(m_signInButton, &QPushButton::clicked, this, [this] { submitSignIn(); });
    connect(toRegister, &QPushButton::clicked, this, [this] { showPage(Page::Register); });
    connect(toVerify, &QPushButton::clicked, this, [this] { showPage(Page::Verify); });
    return page;
}

QWidget* AuthForm::buildRegisterPage()
{
    QWidget* page = column(this);
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->addWidget(titleLabel(QStringLiteral("Создайте аккаунт"), page));
    m_registerEmail = field(QStringLiteral("registerEmail"), QStringLiteral("Email"), false, page);
    m_registerPassword = field(QStringLiteral("registerPassword"), QStringLiteral("Пароль (мин. 8 символов)"), true, page);
    m_registerError = messageLabel(QStringLiteral("registerError"), page);
    m_registerButton = new QPushButton(QStringLiteral("Создать аккаунт"), page);
    m_registerButton->setObjectName(QStringLiteral("registerButton"));
    auto* toSignIn = linkButton(QStringLiteral("Уже есть аккаунт? Войти"), page);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_registerEmail, m_registerPassword, m_registerError,
                                                           m_registerButton, toSignIn})
        layout->addWidget(widget);

    connect(m_registerPassword, &QLineEdit::returnPressed, this, [this] { submitRegistration(); });
    connect(m_registerButton, &QPushButton::clicked, this, [this] { submitRegistration(); });
    connect(toSignIn, &QPushButton::clicked, this, [this] { showPage(Page::SignIn); });
    return page;
}

QWidget* AuthForm::buildVerifyPage()
{
    QWidget* page = column(this);
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->addWidget(titleLabel(QStringLiteral("Введите 6-значный код из письма. После подтверждения вы сразу войдёте в аккаунт."), page));
    m_verifyEmail = field(QStringLiteral("verifyEmail"), QStringLiteral("Email"), false, page);
    m_code = field(QStringLiteral("code"), QStringLiteral("Код из письма"), false, page);
    // The pattern also accepts fewer than six digits, because QLineEdit emits returnPressed only
    // for acceptable input. With exactly six required, Enter after three digits would do nothing;
    // this way submitCode runs and shows its prompt.
    m_code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), m_code));
    m_code->setAlignment(Qt::AlignCenter);
    m_verifyMessage = messageLabel(QStringLiteral("verifyMessage"), page);
    m_verifyButton = new QPushButton(QStringLiteral("Подтвердить"), page);
    m_verifyButton->setObjectName(QStringLiteral("verifyButton"));
    m_resendButton = linkButton(QStringLiteral("Отправить код повторно"), page);
    m_resendButton->setObjectName(QStringLiteral("resendButton"));
    auto* toSignIn = linkButton(QStringLiteral("Вернуться ко входу"), page);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_verifyEmail, m_code, m_verifyMessage, m_verifyButton,
                                                           m_resendButton, toSignIn})
        layout->addWidget(widget);

    connect(m_code, &QLineEdit::returnPressed, this, [this] { submitCode(); });
    connect(m_verifyButton, &QPushButton::clicked, this, [this] { submitCode(); });
    connect(m_resendButton, &QPushButton::clicked, this, [this] { resendCode(); });
    connect(toSignIn, &QPushButton::clicked, this, [this] { showPage(Page::SignIn); });
    return page;
}

// Switches the action buttons of the three pages together, whichever page started the step. The
// links between pages stay enabled, so the user can still change page while a request runs.
void AuthForm::setBusy(bool busy)
{
    m_busy = busy;
    m_signInButton->setEnabled(!busy);
    m_signInButton->setText(busy ? QStringLiteral("Вход…") : QStringLiteral("Войти"));
    m_registerButton->setEnabled(!busy);
    m_registerButton->setText(busy ? QStringLiteral("Создание…") : QStringLiteral("Создать аккаунт"));
    m_verifyButton->setEnabled(!busy);
    m_verifyButton->setText(busy ? QStringLiteral("Проверка…") : QStringLiteral("Подтвердить"));
    m_resendButton->setEnabled(!busy);
}

// An empty message hides the label. The red is set again on each call because resendCode clears
// the style when it uses the same label for its success note.
void AuthForm::showError(QLabel* label, const QString& message)
{
    label->setStyleSheet(QStringLiteral("color: #e5534b;"));
    label->setText(message);
    label->setVisible(!message.isEmpty());
}

// A failed read is logged and otherwise treated like having nothing saved: the fields stay empty
// and the user can type.
QCoro::Task<> AuthForm::fillRemembered()
{
    QPointer<AuthForm> self(this);
    std::optional<SavedCredentials> saved;
    try {
        saved = co_await m_credentials.read();
    } catch (const std::exception& error) {
        qWarning() << "auth form: remembered sign-in not read:" << error.what();
    }
    // The form may have been closed during the read. The QPointer lives in the coroutine, so it
    // can still be tested when the form itself is gone.
    if (!self || !saved)
        co_return;
    // Only an empty field is filled, so text typed while the read was running is kept.
    if (m_signInEmail->text().isEmpty())
        m_signInEmail->setText(saved->email);
    if (m_signInPassword->text().isEmpty())
        m_signInPassword->setText(saved->password);
}

// The step is already under way when it arrives here, since QCoro tasks start when they are
// created. An exception it has thrown is held in the task and comes out at the co_await, inside
// the try block.
QCoro::Task<bool> AuthForm::runStep(QCoro::Task<> step, QLabel* label, Wording wording)
{
    QPointer<AuthForm> self(this);
    setBusy(true);
    showError(label, {});
    // Empty stands for success, both in the label and in the returned value, so a failure must
    // always bring a non-empty text.
    QString failure;
    try {
        co_await std::move(step);
    } catch (const UserFacingError& error) {
        // This text is written for the user and is shown unchanged; other exceptions go through
        // the page's own wording below.
        failure = error.message();
    } catch (const std::exception& error) {
        failure = wording(authFailureText(error));
    }
    // Must come before setBusy and showError: the buttons and `label` are children of the form and
    // are destroyed with it.
    if (!self)
        co_return false;
    setBusy(false);
    showError(label, failure);
    co_return failure.isEmpty();
}

QCoro::Task<> AuthForm::submitSignIn()
{
    // Disabling the button does not stop Enter in the password field, which also leads here, so a
    // second sign-in is refused by the flag.
    if (m_busy)
        co_return;
    const bool done = co_await runStep(
        m_controller.signIn(m_signInEmail->text(), m_signInPassword->text(), m_remember->isChecked()), m_signInError,
        signInErrorMessage);
    // True also means that the form still exists, so the signal can be emitted without another
    // check.
    if (done)
        Q_EMIT signedIn();
}

QCoro::Task<> AuthForm::submitRegistration()
{
    // Copied before the wait, so the address carried to the other pages is the one that was
    // registered, even if the field is edited meanwhile.
    const QString email = m_registerEmail->text().trimmed();
    if (!co_await runStep(m_controller.registerAccount(email, m_registerPassword->text()), m_registerError,
                          registrationErrorMessage))
        co_return;
    // Reached only after success with the form still alive. The address is put on the code page
    // and on the sign-in page, so it need not be typed again on either.
    m_verifyEmail->setText(email);
    m_signInEmail->setText(email);
    showPage(Page::Verify);
    m_code->setFocus();
}

QCoro::Task<> AuthForm::submitCode()
{
    const QString email = m_verifyEmail->text().trimmed();
    if (email.isEmpty()) {
        showError(m_verifyMessage, QStringLiteral("Введите email."));
        co_return;
    }
    // The validator keeps typed input to at most six digits, so only the lower bound is tested:
    // five digits bring the prompt, six go to the server.
    if (m_code->text().size() < kCodeLength) {
        showError(m_verifyMessage, QStringLiteral("Введите 6-значный код из письма."));
        co_return;
    }
    // A confirmed code ends in signedIn directly, with no separate sign-in step.
    if (co_await runStep(m_repository.verifySignupCode(email, m_code->text()), m_verifyMessage, confirmationErrorMessage))
        Q_EMIT signedIn();
}

QCoro::Task<> AuthForm::resendCode()
{
    const QString email = m_verifyEmail->text().trimmed();
    if (email.isEmpty()) {
        showError(m_verifyMessage, QStringLiteral("Введите email, чтобы получить код."));
        co_return;
    }
    if (!co_await runStep(m_repository.resendConfirmation(email), m_verifyMessage, confirmationErrorMessage))
        co_return;
    // Drops the red that showError set in runStep, so the note appears in the normal text colour.
    // The next showError call brings the red back.
    m_verifyMessage->setStyleSheet(QString());
    m_verifyMessage->setText(QStringLiteral("Новый код отправлен на ") + email + QLatin1Char('.'));
    m_verifyMessage->show();
}

} // namespace korvane
