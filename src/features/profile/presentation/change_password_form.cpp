/*
 * Collects the three password texts, checks them locally and runs the change as an account step
 * that reports back later. submit() is the one path for both the button and Return in the last
 * field, and m_submitting blocks a second run meanwhile. Failure puts a sentence in the error line
 * and unlocks the form, while success closes the route and leaves a snack on the window.
 */
#include "features/profile/presentation/change_password_form.h"

#include "features/auth/application/account_actions.h"
#include "features/auth/application/account_step.h"
#include "shared/widgets/auth_field.h"
#include "features/profile/domain/change_password_rules.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/inline_error.h"
#include "shared/widgets/modal_route.h"

#include <QAction>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

ChangePasswordForm::ChangePasswordForm(AccountActions& actions, ModalRoute* route, QWidget* parent)
    : QWidget(parent)
    , m_actions(actions)
    , m_route(route)
    , m_current(new AuthField(QStringLiteral("Текущий пароль"), true, this))
    , m_next(new AuthField(QStringLiteral("Новый пароль (мин. 8 символов)"), true, this))
    , m_repeat(new AuthField(QStringLiteral("Повторите новый пароль"), true, this))
    , m_error(new InlineError(QString(), this))
    , m_submit(new AppButton(QStringLiteral("Сменить пароль"), AppButtonVariant::Primary, this))
{
    setObjectName(QStringLiteral("changePasswordForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(0);
    column->addWidget(new AppLabel(QStringLiteral("Сменить пароль"), AppTextStyles::sectionTitle(), this));
    column->addSpacing(6);
    auto* hint = new AppLabel(QStringLiteral("Действующие сессии на других устройствах сохранятся."),
                              AppTextStyles::caption(), this);
    hint->setWordWrap(true);
    column->addWidget(hint);
    const QList<std::pair<AuthField*, const char*>> fields = {
        {m_current, "currentPasswordField"}, {m_next, "newPasswordField"}, {m_repeat, "repeatPasswordField"}};
    // 16 above the first field, 12 above the others.
    int spacing = 16;
    for (const auto& [field, name] : fields) {
        field->setObjectName(QLatin1String(name));
        field->lineEdit()->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        column->addSpacing(spacing);
        column->addWidget(field);
        spacing = 12;
        // One toggle for all three fields.
        connect(field, &AuthField::textHiddenChanged, this, &ChangePasswordForm::setObscured);
    }
    connect(m_current, &AuthField::returnPressed, this, [this] { m_next->lineEdit()->setFocus(); });
    connect(m_next, &AuthField::returnPressed, this, [this] { m_repeat->lineEdit()->setFocus(); });
    connect(m_repeat, &AuthField::returnPressed, this, &ChangePasswordForm::submit);
    column->addSpacing(12);
    m_error->setObjectName(QStringLiteral("changePasswordError"));
    m_error->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->addWidget(m_error);
    m_error->hide();
    column->addSpacing(16);
    m_submit->setObjectName(QStringLiteral("changePasswordButton"));
    column->addWidget(m_submit);
    connect(m_submit, &AppButton::clicked, this, &ChangePasswordForm::submit);
    // Runs from the event loop, once the code that builds the form has returned; nothing happens
    // if the field is gone by then.
    QTimer::singleShot(0, m_current->lineEdit(), qOverload<>(&QWidget::setFocus));
}

QString ChangePasswordForm::errorMessage() const
{
    // isHidden() reflects the line's own hidden state, so the answer is right even while the form
    // itself is not on screen.
    return m_error->isHidden() ? QString() : m_error->message();
}

void ChangePasswordForm::setError(const QString& text)
{
    m_error->setMessage(text);
    // An empty text hides the line, which is how submit() clears an old error.
    m_error->setVisible(!text.isEmpty());
}

// Runs when one field's toggle changes and copies its state to all three, the sender included.
// setTextHidden must therefore stay silent for a value the field already has, or the calls would
// never end.
void ChangePasswordForm::setObscured(bool obscured)
{
    for (AuthField* field : {m_current, m_next, m_repeat})
        field->setTextHidden(obscured);
}

void ChangePasswordForm::submit()
{
    // Return in the repeat field can lead here even while the button is disabled.
    if (m_submitting)
        return;
    const QString current = m_current->text();
    const QString next = m_next->text();
    if (const QString problem = changePasswordProblem(current, next, m_repeat->text()); !problem.isEmpty()) {
        setError(problem);
        return;
    }
    m_submitting = true;
    m_submit->setText(QStringLiteral("Сохранение…"));
    m_submit->setEnabled(false);
    setError(QString());
    // The step holds copies of the two passwords, so later edits of the fields do not affect it.
    runAccountStep(this, [this, current, next] { return m_actions.changePassword(current, next); },
                   [this](const std::optional<QString>& failure) {
                       if (!failure) {
                           // Taken first: the form may not outlast the closing of its route, and
                           // the snack needs a widget that stays.
                           QWidget* host = window();
                           m_route->close(true);
                           AppSnack::show(host, QStringLiteral("Пароль изменён"));
                           return;
                       }
                       // Failure unlocks the form and leaves the typed passwords in place, so the
                       // user can correct them.
                       m_submitting = false;
                       m_submit->setText(QStringLiteral("Сменить пароль"));
                       m_submit->setEnabled(true);
                       setError(changePasswordErrorMessage(*failure));
                   });
}

// The form keeps a reference to actions, which must outlive the sheet.
ModalRoute* showChangePasswordSheet(QWidget* context, AccountActions& actions)
{
    AdaptiveModalOptions options;
    options.isScrollControlled = true;
    return showAdaptiveModal(
        context, [&actions](ModalRoute& route) { return new ChangePasswordForm(actions, &route); }, options);
}

} // namespace korvane
