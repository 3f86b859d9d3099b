#pragma once

#include "shared/theme/app_colors.h"
#include "shared/widgets/app_icon.h"

#include <QWidget>

#include <optional>

namespace korvane {

// An icon at a fixed size in a token colour (or a fixed colour).
class AppIconView : public QWidget
{
    Q_OBJECT

public:
    AppIconView(AppIcon icon, int size, AppColorToken color, QWidget* parent = nullptr);
    AppIconView(AppIcon icon, int size, const QColor& color, QWidget* parent = nullptr);

    AppIcon icon() const { return m_icon; }
    QColor color() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppIcon m_icon;
    std::optional<AppColorToken> m_token;
    QColor m_fixed;
};

} // namespace korvane
