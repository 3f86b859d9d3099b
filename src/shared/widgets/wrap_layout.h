#pragma once

#include <QLayout>
#include <QList>

namespace korvane {

// Lays its items out left to right and wraps onto new rows, with fixed spacing between
// items and between rows (Qt has no flow layout of its own).
class WrapLayout : public QLayout
{
    Q_OBJECT

public:
    explicit WrapLayout(QWidget* parent = nullptr, int spacing = 12);
    ~WrapLayout() override;

    void addItem(QLayoutItem* item) override;
    // Puts `widget` at `index` (the end when out of range).
    void insertWidget(int index, QWidget* widget);
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_gap;
};

} // namespace korvane
