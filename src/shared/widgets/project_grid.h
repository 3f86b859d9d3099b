#pragma once

#include <QWidget>

namespace korvane {

// Cards in as many columns as fit, each at most 280 wide and exactly 96 high, 8
// apart; as tall as its content (it does not scroll).
class ProjectGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxCardWidth = 280;
    static constexpr int kCardHeight = 96;
    static constexpr int kGap = 8;

    explicit ProjectGrid(QWidget* parent = nullptr, int maxCardWidth = kMaxCardWidth, int cardHeight = kCardHeight,
                         int gap = kGap);

    void addCard(QWidget* card);
    // The cards in this order: kept ones move, new ones join, and those left out go
    // after the current event (one may be the host of a running menu or click).
    void setCards(const QList<QWidget*>& cards);
    const QList<QWidget*>& cards() const { return m_cards; }
    int columnsFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QList<QWidget*> m_cards;
    int m_maxCardWidth;
    int m_cardHeight;
    int m_gap;
};

} // namespace korvane
