#pragma once

#include "shared/theme/app_colors.h"

#include <QPushButton>

namespace korvane {

// A flat text button in a token colour that follows theme changes.
class TextLinkButton : public QPushButton
{
    Q_OBJECT

public:
    TextLinkButton(const QString& text, AppColorToken tone, QWidget* parent = nullptr);

private:
    void restyle();

    AppColorToken m_tone;
};

} // namespace korvane
