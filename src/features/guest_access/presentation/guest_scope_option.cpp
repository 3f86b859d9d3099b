/*
 * Builds a row of a radio button above its explanation and reports a choice through one signal,
 * whether the click lands on the radio or elsewhere in the row. The row can only switch itself on;
 * switching it off is left to the code that owns the group.
 */
#include "features/guest_access/presentation/guest_scope_option.h"

#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"

#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvane {

GuestScopeOption::GuestScopeOption(GuestScope scope, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
{
    setObjectName(QStringLiteral("scope:") + guestScopeWireName(scope));
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(0);
    m_radio = new QRadioButton(guestScopeTitle(scope), this);
    m_radio->setAutoExclusive(false); // the form decides which one is on
    column->addWidget(m_radio);
    auto* explanation = new AppLabel(guestScopeExplanation(scope), AppTextStyles::caption(), this);
    explanation->setTone(AppColorToken::TextMuted);
    explanation->setWordWrap(true);
    // Lined up under the radio's text: the form's indicator is 18 px wide, then 8 px.
    explanation->setContentsMargins(26, 0, 0, 0);
    column->addWidget(explanation);
    // With auto-exclusivity off, clicking a checked radio would uncheck it, so it is set again
    // before the signal goes out.
    connect(m_radio, &QRadioButton::clicked, this, [this] {
        m_radio->setChecked(true);
        Q_EMIT chosen(m_scope);
    });
}

void GuestScopeOption::setChecked(bool checked)
{
    m_radio->setChecked(checked);
}

void GuestScopeOption::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the row and released outside chooses nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_radio->setChecked(true);
        Q_EMIT chosen(m_scope);
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace korvane
