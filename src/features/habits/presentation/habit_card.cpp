/*
 * Builds the panels of the habit page and colours their titles through style sheets. The
 * constructor lays out the title row above the body but leaves the title without the habit's
 * colour; setColour supplies it, then and on later changes, through the shared label helper. On a
 * card without a title setColour does nothing.
 */
#include "features/habits/presentation/habit_card.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace korvane {

QLabel* makeHabitColouredLabel(const QString& text, const AppTextStyle& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(style.font);
    label->setWordWrap(true);
    return label;
}

void setHabitLabelColour(QLabel* label, const QColor& colour)
{
    const QString sheet = QStringLiteral("color: %1; background: transparent;").arg(colour.name());
    // A new style sheet polishes the label again: only when the colour differs.
    if (label->styleSheet() != sheet)
        label->setStyleSheet(sheet);
}

HabitCard::HabitCard(const QString& title, QWidget* body, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("habitCard"));
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this card, so the background and rounded corners do not spread to the
    // widgets inside it.
    setStyleSheet(QStringLiteral("#habitCard { background: %1; border-radius: 14px; }").arg(AppColors::surface().name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(12);
    if (!title.isEmpty()) {
        auto* heading = new QHBoxLayout;
        AppTextStyle style = AppTextStyles::sectionTitle();
        style.font.setWeight(QFont::Bold);
        m_title = makeHabitColouredLabel(title, style, this);
        // The stretch gives the title the spare width, which pushes the trailing control to the
        // right end.
        heading->addWidget(m_title, 1);
        if (trailing)
            heading->addWidget(trailing);
        column->addLayout(heading);
    }
    // The body must not be null; the card becomes its parent and deletes it along with itself.
    body->setParent(this);
    column->addWidget(body);
}

void HabitCard::setColour(const QColor& colour)
{
    if (m_title)
        setHabitLabelColour(m_title, colour);
}

} // namespace korvane
