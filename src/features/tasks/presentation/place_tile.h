#pragma once

#include "features/tasks/presentation/search_places.h"

#include <QAbstractButton>

namespace korvane {

// A card for one place: an icon badge on a tint of the place's colour and its title.
class PlaceTile : public QAbstractButton
{
    Q_OBJECT

public:
    explicit PlaceTile(SearchPlace place, QWidget* parent = nullptr);

    const SearchPlace& place() const { return m_place; }
    QSize sizeHint() const override { return {320, 48}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    SearchPlace m_place;
    bool m_hovered = false;
};

// One choice of a few, side by side, exactly one selected.
class SegmentControl : public QWidget
{
    Q_OBJECT

public:
    SegmentControl(const QStringList& labels, QWidget* parent = nullptr);

    int current() const { return m_current; }
    void setCurrent(int index);
    QSize sizeHint() const override;

Q_SIGNALS:
    void picked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRectF segmentRect(int index) const;
    void pick(int index);
    // Screen readers hear the chosen segment and the choices.
    void describe();

    QStringList m_labels;
    int m_current = 0;
};

} // namespace korvane
