#pragma once

#include "shared/widgets/app_surface.h"

namespace korvane {

// One colour of the gallery's palette grid: a bar of the colour over its name.
class PaletteSwatch : public AppSurface
{
    Q_OBJECT

public:
    static constexpr int kWidth = 150;

    PaletteSwatch(const QString& name, const QColor& color, QWidget* parent = nullptr);
    QColor color() const { return m_color; }

private:
    QColor m_color;
};

} // namespace korvane
