/*
 * Builds the headings and tappable rows of a side column. A row holds its own display state:
 * setDate goes through setText, which resets the time pill, and the read-only flag overrides both
 * the clear button and tapping. A left press is remembered and becomes tapped() only if the
 * release also lands inside the row, while the clear button reports through cleared(). The row
 * does not change its value on either signal; that is left to whoever listens.
 */
#include "features/tasks/presentation/side_rows.h"

#include "features/tasks/presentation/editor_look.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace korvane {

QWidget* sideLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = AppTextStyles::caption().font;
    font.setWeight(QFont::Bold);
    label->setFont(font);
    setLabelColour(label, AppColors::textMuted());
    label->setContentsMargins(0, 0, 0, 4);
    return label;
}

SideActionRow::SideActionRow(AppIcon icon, QWidget* parent)
    : QWidget(parent)
    , m_icon(new AppIconView(icon, 17, AppColorToken::TextMuted, this))
    , m_label(new QLabel(this))
    , m_time(new ClockPill(12, this))
    , m_clear(editorRowButton(AppIcon::Close, 16, QStringLiteral("Очистить"), 28, this))
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(32);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 2, 2);
    row->setSpacing(8);
    row->addWidget(m_icon);
    m_label->setFont(AppTextStyles::body().font);
    m_label->setObjectName(QStringLiteral("sideRowText"));
    row->addWidget(m_label, 1);
    m_time->hide();
    row->addWidget(m_time);
    m_clear->setObjectName(QStringLiteral("sideRowClear"));
    m_clear->hide();
    row->addWidget(m_clear);
    connect(m_clear, &QAbstractButton::clicked, this, &SideActionRow::cleared);
}

void SideActionRow::setText(const QString& text, bool active)
{
    m_active = active;
    m_label->setText(text);
    setLabelColour(m_label, (active ? AppColors::textPrimary() : AppColors::textMuted()));
    m_icon->setTone(active ? AppColorToken::Accent : AppColorToken::TextMuted);
    // A plain text has no time, so a pill left from an earlier date must go. This is why setDate
    // shows the pill only after calling setText.
    m_time->hide();
}

void SideActionRow::setDate(const std::optional<QDateTime>& value, const QString& placeholder)
{
    if (!value) {
        setText(placeholder, false);
        return;
    }
    setText(longDateLabel(value->date()), true);
    m_time->setTime(value->time());
    m_time->setVisible(showsClockTime(*value));
}

void SideActionRow::setClearable(bool clearable)
{
    // While the row is read-only the request is dropped, not stored. After setReadOnly(false) the
    // button stays hidden until setClearable(true) is called again.
    m_clear->setVisible(clearable && !m_readOnly);
}

void SideActionRow::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setCursor(readOnly ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (readOnly)
        m_clear->hide();
}

QString SideActionRow::text() const
{
    return m_label->text();
}

QString SideActionRow::timeText() const
{
    // isHidden() tells whether the pill itself was hidden; isVisible() would also be false while
    // the row's window is not shown yet. isClearable relies on the same difference.
    return m_time->isHidden() ? QString() : m_time->text();
}

bool SideActionRow::isClearable() const
{
    return !m_clear->isHidden();
}

void SideActionRow::mousePressEvent(QMouseEvent* event)
{
    // Kept here, so the press never reaches a sheet behind the row (which would start
    // dragging it and never hear of the release).
    m_pressed = !m_readOnly && event->button() == Qt::LeftButton;
    // An ignored press travels on to the parent widget, so a read-only row does not swallow it.
    if (!m_pressed)
        event->ignore();
}

void SideActionRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A release that began elsewhere (a press on a dialog that closed meanwhile) is not a tap.
    const bool pressedHere = std::exchange(m_pressed, false);
    // Read-only is tested again because it may have been set between press and release. Dragging
    // out of the row before letting go cancels the tap.
    if (pressedHere && !m_readOnly && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

void SideActionRow::paintEvent(QPaintEvent*)
{
    // The hover flag is kept even while read-only; only the painting is held back.
    if (!m_hovered || m_readOnly)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::surfaceHover());
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

void SideActionRow::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void SideActionRow::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

} // namespace korvane
