/*
 * Turns clicks and keys on a row into one activated() signal and paints the hover and pressed
 * background behind the labels. Mouse and keyboard paths meet in activate(), which checks the
 * enabled state. The switch row builds on this: its toggle fills the trailing slot, and toggle and
 * row both end in toggleRequested. The row code only asks for the new value, so the owner has to
 * answer with setOn().
 */
#include "features/settings/presentation/settings_row.h"

#include "shared/widgets/settings_toggle.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/focus_ring.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace korvane {

SettingsRow::SettingsRow(std::optional<AppIcon> icon, const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent)
    , m_title(new AppLabel(title, AppTextStyles::body(), this))
    , m_subtitle(new AppLabel(subtitle, AppTextStyles::bodySmall(), this))
    , m_row(new QHBoxLayout(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(title);
    FocusRing::attach(this, 8);
    m_row->setContentsMargins(8, 8, 8, 8);
    m_row->setSpacing(12);
    if (icon) {
        m_icon = new AppIconView(*icon, 22, AppColorToken::TextSecondary, this);
        m_row->addWidget(m_icon, 0, Qt::AlignVCenter);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title->setWordWrap(true);
    m_subtitle->setWordWrap(true);
    m_subtitle->setTone(AppColorToken::TextMuted);
    // Hiding an empty subtitle also drops its line and the 2 px spacing from the layout.
    m_subtitle->setVisible(!subtitle.isEmpty());
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    m_row->addLayout(texts, 1);
}

QString SettingsRow::title() const
{
    return m_title->text();
}

QString SettingsRow::subtitle() const
{
    return m_subtitle->text();
}

void SettingsRow::setTitle(const QString& title)
{
    m_title->setText(title);
    setAccessibleName(title);
}

void SettingsRow::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void SettingsRow::setIcon(AppIcon icon, AppColorToken tone)
{
    // A row built without an icon has no view to change, so the call is ignored and no icon is
    // added later.
    if (!m_icon)
        return;
    m_icon->setIcon(icon);
    m_icon->setTone(tone);
}

void SettingsRow::setTrailing(QWidget* widget)
{
    // deleteLater() rather than delete, so that a trailing widget can be replaced from a handler
    // of its own signal.
    if (m_trailing)
        m_trailing->deleteLater();
    m_trailing = widget;
    // Null just empties the slot.
    if (widget) {
        widget->setParent(this);
        m_row->addWidget(widget, 0, Qt::AlignVCenter);
    }
}

void SettingsRow::activate()
{
    // Qt sends no mouse or key input to a disabled widget; this check is for code that calls
    // activate() directly.
    if (isEnabled())
        Q_EMIT activated();
}

void SettingsRow::paintEvent(QPaintEvent*)
{
    if (!isEnabled() || (!m_hovered && !m_pressed))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_pressed ? AppColors::surfacePressed() : AppColors::surfaceHover());
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

void SettingsRow::mousePressEvent(QMouseEvent* event)
{
    // Other buttons go to the base class, which lets them reach the parent. A left press stays
    // accepted here, so its release comes back to this row.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    update();
}

void SettingsRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    update();
    // Dragging off the row before letting go cancels the click. The pressed state is already
    // reset, so a handler finds the row at rest.
    if (rect().contains(event->position().toPoint()))
        activate();
}

void SettingsRow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void SettingsRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    // Dropping the press here means a later release fails the m_pressed test and activates
    // nothing.
    m_pressed = false;
    update();
    QWidget::leaveEvent(event);
}

void SettingsRow::changeEvent(QEvent* event)
{
    // Only the cursor and title tone need setting; paintEvent() reads isEnabled() itself.
    if (event->type() == QEvent::EnabledChange) {
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        m_title->setTone(isEnabled() ? AppColorToken::TextPrimary : AppColorToken::TextMuted);
    }
    QWidget::changeEvent(event);
}

SettingsSwitchRow::SettingsSwitchRow(std::optional<AppIcon> icon, const QString& title, const QString& subtitle,
                                     QWidget* parent)
    : SettingsRow(icon, title, subtitle, parent)
    , m_toggle(new SettingsToggle)
{
    m_toggle->setFocusPolicy(Qt::NoFocus); // the row takes the focus for it
    setTrailing(m_toggle);
    connect(m_toggle, &SettingsToggle::toggleRequested, this, &SettingsSwitchRow::toggleRequested);
    // Asks for the opposite of the value shown: with the switch on, a click on the row emits
    // false.
    connect(this, &SettingsRow::activated, this, [this] { Q_EMIT toggleRequested(!m_toggle->isOn()); });
}

bool SettingsSwitchRow::isOn() const
{
    return m_toggle->isOn();
}

void SettingsSwitchRow::setOn(bool on)
{
    m_toggle->setOn(on);
}

SettingsSwitchRow* denseSwitchRow(const QString& title, QWidget* parent)
{
    // With no icon and an empty, hidden subtitle, only the title and the switch remain. The
    // smaller margins below take 8 px off the height (8 + 8 becomes 4 + 4).
    auto* row = new SettingsSwitchRow(std::nullopt, title, {}, parent);
    row->titleLabel()->setTextStyle(AppTextStyles::bodySmall());
    row->layout()->setContentsMargins(8, 4, 8, 4);
    return row;
}

} // namespace korvane
