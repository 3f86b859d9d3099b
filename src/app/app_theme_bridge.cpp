/*
 * Builds one palette from a few colours chosen by brightness and sets it on the whole application.
 * Window and alternate rows share the background, while inputs, buttons and tooltips share the
 * raised colour.
 */
#include "app/app_theme_bridge.h"

#include <QApplication>
#include <QPalette>

namespace korvane {

void applyAppTheme(bool dark, const std::optional<QColor>& accent)
{
    const QColor bg = dark ? QColor(0x15, 0x17, 0x1C) : QColor(0xEE, 0xF1, 0xF4);
    const QColor elevated = dark ? QColor(0x1C, 0x1F, 0x26) : QColor(0xFF, 0xFF, 0xFF);
    const QColor text = dark ? QColor(0xEC, 0xEE, 0xF2) : QColor(0x16, 0x1A, 0x21);
    // A given accent is used unchanged in both brightnesses; only the default differs, being
    // lighter on the dark background.
    const QColor accentColor = accent.value_or(dark ? QColor(0x14, 0xB8, 0xA6) : QColor(0x0E, 0x9C, 0x8E));
    QPalette palette;
    palette.setColor(QPalette::Window, bg);
    palette.setColor(QPalette::Base, elevated);
    palette.setColor(QPalette::AlternateBase, bg);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Button, elevated);
    palette.setColor(QPalette::Highlight, accentColor);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, elevated);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, dark ? QColor(0x93, 0x9A, 0xA8) : QColor(0x5D, 0x64, 0x70));
    // Comes last because the application takes the palette as it is at this moment.
    QApplication::setPalette(palette);
}

} // namespace korvane
