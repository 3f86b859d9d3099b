#pragma once

#include "shared/widgets/app_icon.h"

#include <QAbstractButton>

#include <optional>

namespace korvane {

// A row of the filters page: icon, title, the task count when at least one, and an
// optional trailing control. Highlighted under the pointer; a click runs it.
class FilterRow : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 40;
    // The row's right end holds the trailing control, or room for one, so that the
    // counts of rows with and without one stand in one column.
    static constexpr int kTrailingWidth = 32;

    FilterRow(AppIcon icon, const QColor& iconColor, const QString& title, QWidget* parent = nullptr);

    void setCount(std::optional<int> count);
    std::optional<int> count() const { return m_count; }
    // The trailing control sits at the row's right end.
    void setTrailing(QWidget* trailing);
    QSize sizeHint() const override { return {320, kHeight}; }
    // Where the count is drawn; empty without one.
    QRectF countBox() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeTrailing();

    AppIcon m_icon;
    QColor m_iconColor;
    std::optional<int> m_count;
    QWidget* m_trailing = nullptr;
    bool m_hovered = false;
};

// The ids after moving the one at `from` to the gap before `to` (a gap index in the
// old list: 0 is the top, the size is the bottom).
QStringList reorderedIds(const QStringList& ids, int from, int to);

} // namespace korvane
