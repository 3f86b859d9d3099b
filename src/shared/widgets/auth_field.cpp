/*
 * Combines a caption label, a line edit and, for fields created hidden, an eye action that
 * switches the echo mode. The toggle and outside callers both go through setTextHidden(), which
 * keeps the echo mode, the icon and the signal in step with m_hidden.
 */
#include "shared/widgets/auth_field.h"

#include "shared/widgets/app_icon_view.h"
#include "shared/theme/app_theme.h"
#include "shared/widgets/app_label.h"

#include <QAction>
#include <QLineEdit>
#include <QVBoxLayout>

namespace korvane {

AuthField::AuthField(const QString& label, bool hidden, QWidget* parent)
    : QWidget(parent)
    , m_label(new AppLabel(label, AppTextStyles::caption(), this))
    , m_edit(new QLineEdit(this))
    , m_hidden(hidden)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_label);
    column->addWidget(m_edit);
    m_label->setBuddy(m_edit);
    m_edit->setAccessibleName(label);
    m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); // never squeezed below its text
    m_edit->setFont(AppTextStyles::body().font);
    connect(m_edit, &QLineEdit::returnPressed, this, &AuthField::returnPressed);
    if (hidden) {
        m_toggle = m_edit->addAction(QIcon(), QLineEdit::TrailingPosition);
        m_toggle->setObjectName(QStringLiteral("passwordToggle"));
        connect(m_toggle, &QAction::triggered, this, [this] { setTextHidden(!m_hidden); });
        // The icon is built with a colour taken at that moment, so it has to be rebuilt when the
        // theme changes.
        connect(AppThemeNotifier::instance(), &AppThemeNotifier::themeChanged, this, &AuthField::refreshToggle);
    }
    // m_hidden already holds this value, so the call sets up the echo mode and icon without
    // emitting textHiddenChanged.
    setTextHidden(hidden);
}

QString AuthField::text() const
{
    return m_edit->text();
}

void AuthField::setText(const QString& text)
{
    m_edit->setText(text);
}

QString AuthField::label() const
{
    return m_label->text();
}

void AuthField::setTextHidden(bool hidden)
{
    // Without an eye button the user could not reveal the text, so a request to hide it is turned
    // into showing it.
    if (!m_toggle)
        hidden = false;
    const bool changed = hidden != m_hidden;
    m_hidden = hidden;
    m_edit->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    refreshToggle();
    // Emitted last, so a slot that reads the field finds the new state already in place.
    if (changed)
        Q_EMIT textHiddenChanged(hidden);
}

void AuthField::refreshToggle()
{
    if (!m_toggle)
        return;
    // Icon and tooltip describe what a click will do, not the current state: hidden text gets the
    // open eye.
    m_toggle->setIcon(appQIcon(m_hidden ? AppIcon::Eye : AppIcon::EyeOff, AppColors::textMuted(), 20));
    m_toggle->setToolTip(m_hidden ? QStringLiteral("Показать пароль") : QStringLiteral("Скрыть пароль"));
    m_toggle->setText(m_toggle->toolTip());
}

} // namespace korvane
