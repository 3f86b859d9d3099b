/*
 * Lays cards out by hand in equal columns, without a QLayout. The column count follows from the
 * width alone, and both the reported height and the placing use it, so they agree. Every change of
 * the card list or the size ends in place().
 */
#include "shared/widgets/project_grid.h"

#include "shared/widgets/retire_widget.h"

namespace korvane {

ProjectGrid::ProjectGrid(QWidget* parent, int maxCardWidth, int cardHeight, int gap)
    : QWidget(parent)
    , m_maxCardWidth(maxCardWidth)
    , m_cardHeight(cardHeight)
    , m_gap(gap)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ProjectGrid::addCard(QWidget* card)
{
    card->setParent(this);
    m_cards.append(card);
    card->show();
    updateGeometry();
    // A parent layout may leave the size as it was, and then no resize event would place the new
    // card.
    place();
}

void ProjectGrid::setCards(const QList<QWidget*>& cards)
{
    for (QWidget* card : std::as_const(m_cards)) {
        if (!cards.contains(card))
            retireWidget(card);
    }
    m_cards = cards;
    for (QWidget* card : cards) {
        if (card->parentWidget() != this)
            card->setParent(this);
        // Setting a new parent hides a widget, so a card that joins has to be shown again.
        card->show();
    }
    updateGeometry();
    place();
}

int ProjectGrid::columnsFor(int width) const
{
    // As few columns as keep every card within its largest width.
    return std::max(1, (width + m_gap + m_maxCardWidth + m_gap - 1) / (m_maxCardWidth + m_gap));
}

// Five cards in two columns take three rows: with the default sizes 3 * 96 + 2 * 8 = 304.
int ProjectGrid::heightForWidth(int width) const
{
    if (m_cards.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    const int rows = int((m_cards.size() + columns - 1) / columns);
    return rows * m_cardHeight + (rows - 1) * m_gap;
}

QSize ProjectGrid::sizeHint() const
{
    return {m_maxCardWidth * 3 + m_gap * 2, heightForWidth(m_maxCardWidth * 3 + m_gap * 2)};
}

void ProjectGrid::resizeEvent(QResizeEvent*)
{
    place();
}

void ProjectGrid::place()
{
    const int columns = columnsFor(width());
    // With the default sizes, a width of 568 gives two cards of 280, while 600 needs three columns
    // of (600 - 16) / 3 = 194.
    const int cardWidth = std::min(m_maxCardWidth, (width() - (columns - 1) * m_gap) / columns);
    for (int i = 0; i < m_cards.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        m_cards[i]->setGeometry(column * (cardWidth + m_gap), row * (m_cardHeight + m_gap), cardWidth, m_cardHeight);
    }
}

} // namespace korvane
