#pragma once

#include "features/tasks/presentation/task_glyph.h"
#include "shared/theme/app_colors.h"

#include <QAbstractButton>

#include <optional>

namespace korvane {

// One tappable row of the task sheets and menus: an icon, a label and an optional
// trailing text, highlighted under the pointer.
class TaskActionRow : public QAbstractButton
{
    Q_OBJECT

public:
    TaskActionRow(TaskGlyph glyph, const QString& label, QWidget* parent = nullptr);

    void setIconColor(const QColor& color) { m_iconColor = color; update(); }
    void setLabelColor(const QColor& color) { m_labelColor = color; update(); }
    void setTrailing(const QString& text) { m_trailing = text; update(); }
    void setIconSize(int size) { m_iconSize = size; updateGeometry(); }
    void setRowHeight(int height) { m_height = height; updateGeometry(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TaskGlyph m_glyph;
    std::optional<QColor> m_iconColor;
    std::optional<QColor> m_labelColor;
    QString m_trailing;
    int m_iconSize = 22;
    int m_height = 48;
    bool m_hovered = false;
};

// A square icon button of the row menu and sheets (32 × 32, rounded 8).
class TaskSquareButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TaskSquareButton(QWidget* parent = nullptr);

    void setGlyph(TaskGlyph glyph, const QColor& color);
    // Draws a priority dot instead of a glyph.
    void setPriorityDot(int priorityValue, bool selected);

    QSize sizeHint() const override { return QSize(32, 32); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::optional<TaskGlyph> m_glyph;
    QColor m_color;
    int m_priority = 0;
    bool m_selected = false;
    bool m_hovered = false;
};

} // namespace korvane
