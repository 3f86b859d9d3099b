/*
 * Asks the user to type the account's address before the delete button works. An edit of the field
 * recomputes the button's state, and the two buttons do nothing but finish the route with false or
 * true. The deletion itself is left to whoever listens to the route.
 */
#include "features/profile/presentation/delete_account_dialog.h"

#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/modal_route.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

DeleteAccountDialog::DeleteAccountDialog(const QString& email, ModalRoute* route, QWidget* parent)
    : QWidget(parent)
    , m_email(email)
    , m_confirm(new QLineEdit(this))
    , m_cancel(new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Ghost, this))
    , m_delete(new AppButton(QStringLiteral("Удалить навсегда"), AppButtonVariant::Danger, this))
{
    setObjectName(QStringLiteral("deleteAccountDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(0);
    column->addWidget(new AppLabel(QStringLiteral("Удалить аккаунт?"), AppTextStyles::taskTitle(), this));
    column->addSpacing(12);
    auto* warning = new AppLabel(QStringLiteral("Это действие необратимо. Все ваши данные на сервере будут безвозвратно "
                                                "стёрты, и вы автоматически выйдете из приложения."),
                                 AppTextStyles::body(), this);
    warning->setWordWrap(true);
    column->addWidget(warning);
    column->addSpacing(12);
    auto* prompt = new AppLabel(QStringLiteral("Введите ") + email + QStringLiteral(", чтобы подтвердить удаление:"),
                                AppTextStyles::bodySmall(), this);
    prompt->setWordWrap(true);
    column->addWidget(prompt);
    column->addSpacing(8);
    m_confirm->setObjectName(QStringLiteral("confirmEmailField"));
    m_confirm->setPlaceholderText(QStringLiteral("Email подтверждения"));
    m_confirm->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_confirm->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    column->addWidget(m_confirm);
    column->addSpacing(20);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_delete);
    column->addLayout(buttons);

    // textChanged is not sent for the empty text the field starts with, so the starting state is
    // set by hand.
    m_delete->setEnabled(false);
    connect(m_confirm, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Spaces around the typed text and letter case do not count: " AB " matches "ab". An
        // account without an address keeps the button off, since an empty field would otherwise
        // match it.
        m_delete->setEnabled(!m_email.isEmpty() && text.trimmed().toLower() == m_email.toLower());
    });
    connect(m_cancel, &AppButton::clicked, this, [route] { route->close(false); });
    connect(m_delete, &AppButton::clicked, this, [this, route] {
        // Tested again so that a click signal arriving while the button is off cannot confirm.
        if (m_delete->isEnabled())
            route->close(true);
    });
    // Focus is given from the event loop, after the code that builds the dialog has returned; the
    // call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_confirm, qOverload<>(&QWidget::setFocus));
}

ModalRoute* showDeleteAccountDialog(QWidget* context, const QString& email)
{
    // Answered only with its own buttons.
    return showModalDialog(
        context, [&](ModalRoute& opened) { return new DeleteAccountDialog(email, &opened); }, 440, false);
}

} // namespace korvane
