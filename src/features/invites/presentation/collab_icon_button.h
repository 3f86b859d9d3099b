#pragma once

#include "shared/widgets/app_icon.h"

#include <QAbstractButton>

#include <optional>

namespace korvane {

// A compact icon-only button (32 × 32) of the members and link screens; the tooltip
// doubles as its accessible name unless one is given.
class CollabIconButton : public QAbstractButton
{
    Q_OBJECT

public:
    CollabIconButton(AppIcon icon, const QString& tooltip, QWidget* parent = nullptr);

    void setIcon(AppIcon icon);
    AppIcon collabIcon() const { return m_icon; }
    // A fixed colour (accent, danger); none: the secondary text colour.
    void setIconColor(std::optional<QColor> color);
    void setIconSize(int size);
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppIcon m_icon;
    std::optional<QColor> m_color;
    int m_iconSize = 18;
};

} // namespace korvane
