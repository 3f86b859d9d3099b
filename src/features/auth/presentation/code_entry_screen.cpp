/*
 * Holds the common part of the screens where a mailed code is typed: the fields, the two message
 * lines, and the submit and resend buttons. The parts are added in order: e-mail field, code
 * field, messages and buttons, then finishLayout. Submitting and resending both run through
 * runAccountStep, whose callback shows the failure or carries on. The resend button depends on two
 * things, a running request and the cooldown, and refreshResend derives its state from both.
 */
#include "features/auth/presentation/code_entry_screen.h"

#include "features/auth/domain/auth_wording.h"
#include "features/auth/application/account_actions.h"
#include "features/auth/application/account_step.h"
#include "shared/widgets/auth_field.h"
#include "features/auth/presentation/auth_location.h"
#include "features/auth/presentation/code_field.h"
#include "features/auth/presentation/resend_cooldown.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"

#include <QLineEdit>
#include <QPushButton>

namespace korvane {

CodeEntryScreen::CodeEntryScreen(AccountActions& actions, QString email, QString next, QWidget* parent)
    : AuthPage(parent)
    , m_actions(actions)
    , m_next(std::move(next))
    , m_initialEmail(std::move(email))
    , m_cooldown(new ResendCooldown(this))
{
    connect(m_cooldown, &ResendCooldown::changed, this, &CodeEntryScreen::refreshResend);
}

void CodeEntryScreen::addEmailField()
{
    m_email = new AuthField(QStringLiteral("Email"), false, this);
    m_email->setObjectName(QStringLiteral("emailField"));
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_email->setText(m_initialEmail);
    addWidget(m_email);
}

// Call after addEmailField, because the choice of the first focus looks at whether that field
// exists.
void CodeEntryScreen::addCodeField()
{
    m_code = new CodeField(this);
    m_code->setObjectName(QStringLiteral("codeField"));
    addWidget(m_code);
    // The code is what the person came to type, unless the e-mail is still missing.
    setInitialFocus(m_email && m_initialEmail.isEmpty() ? m_email->lineEdit() : m_code->lineEdit());
}

void CodeEntryScreen::addMessagesAndButtons(const QString& submitLabel)
{
    m_info = addMessage(QStringLiteral("infoMessage"), AppColorToken::Success);
    m_error = addMessage(QStringLiteral("errorMessage"), AppColorToken::Danger);
    addSpacing(16);
    m_submit = new AppButton(submitLabel, AppButtonVariant::Primary, this);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    addWidget(m_submit);
    addSpacing(8);
    // The caption for no wait and no request; refreshResend replaces it as soon as either changes.
    m_resend = new AppButton(ResendCooldown::buttonLabel(0, false), AppButtonVariant::Secondary, this);
    m_resend->setObjectName(QStringLiteral("resendButton"));
    addWidget(m_resend);
    addSpacing(8);
    connect(addLink(QStringLiteral("Вернуться ко входу"), AppColorToken::Accent, QStringLiteral("loginLink")),
            &QPushButton::clicked, this,
            [this] { Q_EMIT navigationRequested(withReturnPath(QStringLiteral("/auth/login"), m_next)); });
    connect(m_submit, &AppButton::clicked, this, [this] { submit(); });
    connect(m_resend, &AppButton::clicked, this, &CodeEntryScreen::resend);
}

void CodeEntryScreen::finishLayout()
{
    // An address that came with the location starts the same wait as a successful resend, so a new
    // code cannot be requested at once. Without one the button is available immediately.
    if (!m_initialEmail.isEmpty())
        m_cooldown->start();
    refreshResend();
}

QString CodeEntryScreen::errorMessage() const
{
    // isHidden reports whether the label itself was hidden, so the text is returned correctly even
    // while the page is not on screen yet, when isVisible would be false.
    return m_error->isHidden() ? QString() : m_error->text();
}

QString CodeEntryScreen::infoMessage() const
{
    return m_info->isHidden() ? QString() : m_info->text();
}

// Leaves the resend button alone, as its state belongs to refreshResend.
void CodeEntryScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_submit->setText(submitLabel(busy));
    m_submit->setEnabled(!busy);
}

void CodeEntryScreen::setError(const QString& text)
{
    showMessage(m_error, text);
}

void CodeEntryScreen::setInfo(const QString& text)
{
    showMessage(m_info, text);
}

QString CodeEntryScreen::trimmedEmail() const
{
    return m_email->text().trimmed();
}

QString CodeEntryScreen::trimmedCode() const
{
    return m_code->text().trimmed();
}

// Returns the first problem found, e-mail before code, or an empty string when both can be sent.
QString CodeEntryScreen::checkEmailAndCode() const
{
    if (trimmedEmail().isEmpty())
        return QStringLiteral("Введите email.");
    if (trimmedCode().size() < CodeField::kLength)
        return QStringLiteral("Введите 6-значный код из письма.");
    return {};
}

void CodeEntryScreen::resend()
{
    const QString email = trimmedEmail();
    if (email.isEmpty()) {
        setError(QStringLiteral("Введите email, чтобы получить код."));
        return;
    }
    // The button is disabled in both cases; this also stops calls that do not come from a click.
    if (m_resending || m_cooldown->isRunning())
        return;
    m_resending = true;
    setError(QString());
    setInfo(QString());
    refreshResend();
    // The address is captured by value, so the success note names the one the code went to, even
    // if the field has been edited since.
    runAccountStep(this, [this, email] { return sendCode(email); }, [this, email](const std::optional<QString>& failure) {
        m_resending = false;
        if (failure) {
            setError(wordingFor(*failure));
        } else {
            setInfo(QStringLiteral("Новый код отправлен на ") + email + QLatin1Char('.'));
            // The wait starts only after a success, so a failed request can be repeated at once.
            m_cooldown->start();
        }
        refreshResend();
    });
}

// Takes a function rather than a running task, so the busy state is set and old messages are
// cleared before the step begins. After a success it goes to the return path, or to "/today" when
// there is none.
void CodeEntryScreen::startSubmit(std::function<QCoro::Task<>()> step)
{
    setBusy(true);
    setError(QString());
    setInfo(QString());
    runAccountStep(this, std::move(step), [this](const std::optional<QString>& failureText) {
        setBusy(false);
        if (failureText)
            setError(wordingFor(*failureText));
        else
            Q_EMIT navigationRequested(afterSignIn(m_next));
    });
}


void CodeEntryScreen::refreshResend()
{
    // The cooldown is connected in the constructor, so a change can arrive before the button has
    // been created.
    if (!m_resend)
        return;
    m_resend->setText(ResendCooldown::buttonLabel(m_cooldown->seconds(), m_resending));
    m_resend->setEnabled(!m_cooldown->isRunning() && !m_resending);
}

} // namespace korvane
