/*
 * Builds a centred sign-in form in code and passes what was typed to the auth gateway. Both the
 * button and Return in the password field lead to submit(), which checks the input, disables the
 * button and waits for the gateway's callback. The callback enables the button again and shows an
 * error if there is one; a success changes nothing else here.
 */
#include "app/sign_in_placeholder.h"

#include "app/auth_gateway.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

SignInPlaceholder::SignInPlaceholder(AuthGateway& auth, QWidget* parent)
    : QWidget(parent)
    , m_auth(auth)
{
    setObjectName(QStringLiteral("signInForm"));
    auto* outer = new QVBoxLayout(this);
    auto* card = new QWidget(this);
    card->setFixedWidth(360);
    auto* form = new QVBoxLayout(card);
    form->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Вход в Korvane"), card);
    // A copy, so the new size stays with this label and does not alter the shared style.
    QFont titleFont = AppTextStyles::pageTitle().font;
    titleFont.setPixelSize(24);
    title->setFont(titleFont);
    form->addWidget(title);
    // Qt's default tab order follows creation: e-mail, password, then the button.
    m_email = new QLineEdit(card);
    m_email->setObjectName(QStringLiteral("signInEmail"));
    m_email->setPlaceholderText(QStringLiteral("Эл. почта"));
    m_password = new QLineEdit(card);
    m_password->setObjectName(QStringLiteral("signInPassword"));
    m_password->setPlaceholderText(QStringLiteral("Пароль"));
    m_password->setEchoMode(QLineEdit::Password);
    for (QLineEdit* field : {m_email, m_password}) {
        field->setMinimumHeight(40);
        form->addWidget(field);
    }
    m_error = new QLabel(card);
    m_error->setObjectName(QStringLiteral("signInError"));
    m_error->setWordWrap(true);
    // The colour is written into the style text once, so a later change of the palette does not
    // reach this label.
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::danger().name()));
    m_error->hide();
    form->addWidget(m_error);
    m_submit = new QPushButton(QStringLiteral("Войти"), card);
    m_submit->setObjectName(QStringLiteral("signInSubmit"));
    m_submit->setMinimumHeight(40);
    m_submit->setCursor(Qt::PointingHandCursor);
    m_submit->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                           " border-radius: 8px; font-weight: 600; }")
                                .arg(AppColors::accent().name()));
    form->addWidget(m_submit);
    // The stretches of 1 and 2 put the card above the middle: of 300 spare pixels, 100 go above it
    // and 200 below.
    outer->addStretch(1);
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(2);
    connect(m_submit, &QPushButton::clicked, this, &SignInPlaceholder::submit);
    connect(m_password, &QLineEdit::returnPressed, this, &SignInPlaceholder::submit);
}

void SignInPlaceholder::submit()
{
    // Only the e-mail is trimmed. Spaces may be part of a password, so they are kept and count as
    // input.
    const QString email = m_email->text().trimmed();
    if (email.isEmpty() || m_password->text().isEmpty()) {
        m_error->setText(QStringLiteral("Введите эл. почту и пароль"));
        m_error->show();
        return;
    }
    m_submit->setEnabled(false);
    m_error->hide();
    // The answer may come after the form is gone, so the callback holds a guarded pointer and does
    // nothing once that is null.
    QPointer<SignInPlaceholder> alive(this);
    m_auth.signIn(email, m_password->text(), [alive](const std::optional<QString>& error) {
        if (!alive)
            return;
        alive->m_submit->setEnabled(true);
        if (error) {
            alive->m_error->setText(*error);
            alive->m_error->show();
        }
    });
}

} // namespace korvane
