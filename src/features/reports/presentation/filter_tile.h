#pragma once

#include <QWidget>

#include <functional>

class QPainter;

namespace korvane {

// One choice of a filter picker: a leading picture, a title, an optional muted
// subtitle and, when selected, a check in the accent colour over a hover fill.
class FilterTile : public QWidget
{
    Q_OBJECT

public:
    using PaintLeading = std::function<void(QPainter& painter, const QRectF& box)>;

    FilterTile(PaintLeading leading, const QString& title, const QString& subtitle, bool selected,
               std::function<void()> onTap, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // New data for a kept tile: what it shows, never what a tap does.
    void setContent(PaintLeading leading, const QString& title, const QString& subtitle);
    void tap();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    PaintLeading m_leading;
    QString m_title;
    QString m_subtitle;
    bool m_selected;
    std::function<void()> m_onTap;
};

} // namespace korvane
