#pragma once

#include "shared/theme/app_colors.h"
#include "shared/widgets/app_icon.h"

#include <QWidget>

#include <optional>

namespace korvane {

// An icon at a fixed size in a token colour (follows the theme) or a fixed colour.
// It never takes the mouse: clicks reach the row or button it sits in.
class AppIconView : public QWidget
{
    Q_OBJECT

public:
    AppIconView(AppIcon icon, int size, AppColorToken color, QWidget* parent = nullptr);
    AppIconView(AppIcon icon, int size, const QColor& color, QWidget* parent = nullptr);

    AppIcon icon() const { return m_icon; }
    void setIcon(AppIcon icon);
    void setIcon(AppIcon icon, AppColorToken color);
    void setTone(AppColorToken color);
    void setColor(const QColor& color);
    QColor color() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppIcon m_icon;
    std::optional<AppColorToken> m_token;
    QColor m_fixed;
};

} // namespace korvane
