#pragma once

#include "shared/theme/app_colors.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace korvane {

// A bordered panel: a fill (surface unless another token is given), rounded corners and
// a 1 px borderMuted outline. Content goes into contentLayout(), inset by the padding.
class AppSurface : public QWidget
{
    Q_OBJECT

public:
    explicit AppSurface(QWidget* parent = nullptr, QMargins padding = QMargins(16, 16, 16, 16), double radius = 12,
                        std::optional<AppColorToken> fill = std::nullopt);

    QVBoxLayout* contentLayout() const { return m_layout; }
    void addContent(QWidget* child);
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_layout;
    double m_radius;
    std::optional<AppColorToken> m_fill;
};

} // namespace korvane
