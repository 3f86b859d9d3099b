#pragma once

#include "shared/theme/app_colors.h"
#include "shared/widgets/app_icon.h"

#include <QAbstractButton>

#include <optional>

namespace korvane {

// A square icon-only button (36 × 36 unless told otherwise); the tooltip doubles as
// its accessible name. Hover and press fill a rounded square, or a circle.
class AppIconButton : public QAbstractButton
{
    Q_OBJECT

public:
    AppIconButton(AppIcon icon, const QString& tooltip, QWidget* parent = nullptr, int side = 36);

    AppIcon appIcon() const { return m_icon; }
    void setIcon(AppIcon icon);
    // The icon's colour, read from the theme at each paint so it follows a theme change.
    void setTone(AppColorToken tone);
    AppColorToken tone() const { return m_tone; }
    // The icon's colour under the mouse (none: the tone's).
    void setHoverTone(AppColorToken tone);
    void setIconSize(int size);
    void setRound(bool round);
    QSize sizeHint() const override { return {m_side, m_side}; }

    QColor fillColor() const;
    QColor iconColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppIcon m_icon;
    AppColorToken m_tone = AppColorToken::TextSecondary;
    std::optional<AppColorToken> m_hoverTone;
    int m_side;
    int m_iconSize;
    bool m_round = false;
};

} // namespace korvane
