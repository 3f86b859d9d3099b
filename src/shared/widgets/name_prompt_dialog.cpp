/*
 * Asks for one line of text in a modal dialog and hands the answer to a callback. showNamePrompt()
 * opens the dialog and listens on its route; submit() closes that route with the trimmed text, and
 * cancelling closes it without a value. The optional accept check runs in between and can keep the
 * dialog open with a message.
 */
#include "shared/widgets/name_prompt_dialog.h"

#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/dialog_buttons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

// m_field reads m_options, not the moved-from parameter, and relies on m_options being declared
// first in the class.
NamePromptDialog::NamePromptDialog(NamePromptOptions options, ModalRoute* route, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_route(route)
    , m_field(new QLineEdit(m_options.initialText, this))
    , m_error(new AppLabel(QString(), AppTextStyles::bodySmall(), this))
{
    setObjectName(QStringLiteral("namePromptDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(0);
    column->addWidget(new AppLabel(m_options.title, AppTextStyles::sectionTitle(), this));
    column->addSpacing(16);
    m_field->setObjectName(QStringLiteral("namePromptField"));
    m_field->setPlaceholderText(m_options.fieldLabel);
    m_field->setAccessibleName(m_options.fieldLabel);
    column->addWidget(m_field);
    column->addSpacing(6);
    m_error->setObjectName(QStringLiteral("namePromptError"));
    m_error->setTone(AppColorToken::Danger);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    column->addSpacing(14);
    const auto [buttons, cancel, confirm] = makeDialogButtons(m_options.submitLabel, this);
    column->addLayout(buttons);
    connect(cancel, &AppButton::clicked, this, [this] {
        if (m_route)
            m_route->close();
    });
    connect(confirm, &AppButton::clicked, this, &NamePromptDialog::submit);
    connect(m_field, &QLineEdit::returnPressed, this, &NamePromptDialog::submit);
    // Any edit hides the old message until the next submit.
    connect(m_field, &QLineEdit::textChanged, this, [this] { m_error->hide(); });
    // Runs once control is back in the event loop, after the constructor has returned; with
    // m_field as context, the call is dropped if the field is gone by then.
    QTimer::singleShot(0, m_field, [this] {
        m_field->setFocus();
        m_field->selectAll();
    });
}

QString NamePromptDialog::error() const
{
    // isHidden() looks at the label's own flag, so a message counts even while the dialog itself
    // is not on screen, where isVisible() would be false.
    return m_error->isHidden() ? QString() : m_error->text();
}

void NamePromptDialog::submit()
{
    // The check and the caller see the same trimmed text: "  Work " becomes "Work".
    const QString text = m_field->text().trimmed();
    if (m_options.accept) {
        if (const std::optional<QString> problem = m_options.accept(text)) {
            m_error->setText(*problem);
            m_error->show();
            return;
        }
    }
    if (m_route)
        m_route->close(text);
}

void showNamePrompt(QWidget* context, NamePromptOptions options, std::function<void(std::optional<QString>)> done)
{
    ModalRoute* route = showModalDialog(
        context, [options = std::move(options)](ModalRoute& opened) { return new NamePromptDialog(options, &opened); },
        420);
    if (!route)
        return;
    // The answer goes out while the dialog's own route lives, not only while `context`
    // does: a live change may rebuild the button that opened the dialog.
    route->onFinished(route, [done = std::move(done)](const QVariant& value) {
        // An empty string still makes a valid QVariant, so it arrives as text; only a close
        // without a value becomes nullopt.
        done(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    });
}

} // namespace korvane
